// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

namespace Kit::Platform
{

// Owns one reference to a COM object and releases it when it goes.
template <typename Interface> class ComPointer
{
public:
    ComPointer() = default;
    ~ComPointer() { reset(); }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ComPointer(ComPointer&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    ComPointer& operator=(ComPointer&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            object = std::exchange(other.object, nullptr);
        }
        return *this;
    }

    Interface* get() const { return object; }
    Interface* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }
    // For functions that hand out a new reference through an out parameter.
    Interface** put()
    {
        reset();
        return &object;
    }
    void reset()
    {
        if (object)
            std::exchange(object, nullptr)->Release();
    }

private:
    Interface* object = nullptr;
};

} // namespace Kit::Platform
