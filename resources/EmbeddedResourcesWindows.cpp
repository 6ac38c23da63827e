// SPDX-License-Identifier: GPL-3.0-or-later
// The skin images as resources of type "PNG" in the module that holds this code (the
// plug-in DLL, or a test program), listed once by enumerating them.
#include "resources/EmbeddedResources.h"

#include <algorithm>
#include <string>
#include <vector>
#include <windows.h>

namespace
{

struct ResourceTable
{
    std::vector<std::string> names;
    std::vector<EmbeddedResource> entries;
};

HMODULE thisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

std::string narrow(const wchar_t* wide)
{
    std::string text;
    for (; *wide; ++wide)
        text.push_back(static_cast<char>(*wide));
    return text;
}

BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR table)
{
    // Every image has a name; numbered resources are none of ours.
    if (!IS_INTRESOURCE(name))
        reinterpret_cast<ResourceTable*>(table)->names.push_back(narrow(name));
    return TRUE;
}

// The bytes of a loaded resource stay mapped as long as the module is loaded.
EmbeddedResource entryFor(HMODULE module, const std::string& name)
{
    const std::wstring wideName(name.begin(), name.end());
    HRSRC found = FindResourceW(module, wideName.c_str(), L"PNG");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes)
        return {name.c_str(), nullptr, nullptr};
    return {name.c_str(), bytes, bytes + SizeofResource(module, found)};
}

ResourceTable readTable()
{
    ResourceTable table;
    const HMODULE module = thisModule();
    EnumResourceNamesW(module, L"PNG", collectName, reinterpret_cast<LONG_PTR>(&table));
    std::sort(table.names.begin(), table.names.end());
    for (const std::string& name : table.names)
        table.entries.push_back(entryFor(module, name));
    return table;
}

} // namespace

std::span<const EmbeddedResource> EmbeddedResources::all()
{
    static const ResourceTable table = readTable();
    return table.entries;
}
