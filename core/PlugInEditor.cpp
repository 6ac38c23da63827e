// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PlugInEditor.h"

namespace
{
// This is a function-local static, so a registration made during another library's static
// initialization finds it already initialized. It stays null until someone registers.
PlugInEditor::Factory& registeredFactory()
{
    static PlugInEditor::Factory factory = nullptr;
    return factory;
}
} // namespace

void PlugInEditor::registerFactory(Factory factory)
{
    registeredFactory() = factory;
}

PlugInEditor::Factory PlugInEditor::factory()
{
    return registeredFactory();
}
