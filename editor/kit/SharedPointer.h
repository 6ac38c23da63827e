// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

namespace Kit
{

// Holds one reference to a CBaseObject. Copying remembers, destruction forgets.
// adopt() takes over a reference the caller already owns (e.g. from `new`).
template <typename T> class SharedPointer
{
public:
    SharedPointer() = default;
    // Remembers, so passing an object fresh from `new` here leaves one extra reference; use adopt
    // for that. The constructor is implicit, so raw pointers convert silently.
    SharedPointer(T* object) : pointer(object)
    {
        if (pointer)
            pointer->remember();
    }
    SharedPointer(const SharedPointer& other) : SharedPointer(other.pointer) {}
    // Moving leaves the count unchanged and the source null.
    SharedPointer(SharedPointer&& other) noexcept : pointer(std::exchange(other.pointer, nullptr))
    {
    }
    // Accepts any SharedPointer whose pointer converts to T*, adding a reference.
    template <typename U> SharedPointer(const SharedPointer<U>& other) : SharedPointer(other.get())
    {
    }
    ~SharedPointer() { reset(); }

    SharedPointer& operator=(const SharedPointer& other)
    {
        // The copy remembers before the old object is released by the copy's destructor, so
        // self-assignment keeps the object alive.
        SharedPointer copy(other);
        std::swap(pointer, copy.pointer);
        return *this;
    }
    SharedPointer& operator=(SharedPointer&& other) noexcept
    {
        // The moved-to temporary's destructor releases the old object.
        SharedPointer moved(std::move(other));
        std::swap(pointer, moved.pointer);
        return *this;
    }
    SharedPointer& operator=(T* object) { return *this = SharedPointer(object); }

    // No remember: the reference the caller owned becomes this pointer's.
    static SharedPointer adopt(T* object)
    {
        SharedPointer result;
        result.pointer = object;
        return result;
    }

    void reset()
    {
        // The pointer is cleared before forget, so code reached while the object is released finds
        // it null.
        if (auto* old = std::exchange(pointer, nullptr))
            old->forget();
    }

    T* get() const { return pointer; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }
    explicit operator bool() const { return pointer != nullptr; }
    // Implicit, so a SharedPointer passes wherever a raw T* is expected, without adding a
    // reference.
    operator T*() const { return pointer; }

private:
    T* pointer = nullptr;
};

template <typename T, typename... Args> SharedPointer<T> makeOwned(Args&&... args)
{
    // The reference that `new` gives is adopted, leaving the result as sole owner.
    return SharedPointer<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace Kit
