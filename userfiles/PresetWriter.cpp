// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PresetWriter.h"

#include "userfiles/TextFile.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace
{
// Every line, the last one included, ends in CR LF, which the reader accepts along with plain LF.
constexpr const char* lineEnd = "\r\n";

// Takes the vector by value, so the preset's own order is left as it was. stable_sort keeps
// parameters with the same id in their original order, so the one written last still wins when the
// file is read back.
std::vector<PresetParameter> sortedById(std::vector<PresetParameter> parameters)
{
    std::stable_sort(parameters.begin(), parameters.end(),
                     [](const PresetParameter& a, const PresetParameter& b)
                     { return a.controlId < b.controlId; });
    return parameters;
}
} // namespace

std::string PresetWriter::toText(const PresetData& preset)
{
    std::ostringstream out;
    // The classic locale keeps '.' as the decimal point and stops digit grouping in ids, whatever
    // the global locale is.
    out.imbue(std::locale::classic());
    out << "Author:" << preset.author << lineEnd;
    out << "Description:" << preset.description << lineEnd;
    for (const PresetParameter& parameter : sortedById(preset.parameters))
        out << parameter.name << ':' << parameter.controlId << ':' << parameter.normalized
            << lineEnd;
    return out.str();
}

bool PresetWriter::writeFile(const std::string& path, const PresetData& preset)
{
    return TextFile::write(path, toText(preset));
}
