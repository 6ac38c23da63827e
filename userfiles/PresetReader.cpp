// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PresetReader.h"

#include "userfiles/TextFile.h"
#include "userfiles/TextNumbers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

namespace
{
constexpr std::string_view authorKey = "Author:";
constexpr std::string_view descriptionKey = "Description:";

bool readLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The text after a header key, taken at the key's fixed length from the start of the line
// (a header line only has to contain its key somewhere).
std::optional<std::string> headerValue(const std::string& line, std::string_view key)
{
    if (line.find(key) == std::string::npos)
        return std::nullopt;
    return line.substr(key.size());
}

// "name:id:value": the id sits between the first and the last colon, the value after the
// last one. One colon only means id 0. Values a damaged or hostile file may hold are made
// safe here: NaN is dropped, everything else is limited to 0..1.
std::optional<PresetParameter> parseParameterLine(std::string_view line)
{
    const size_t first = line.find(':');
    if (first == std::string_view::npos)
        return std::nullopt;
    const size_t last = line.rfind(':');

    const long long id =
        first == last ? 0 : TextNumbers::leadingInteger(line.substr(first + 1, last - first - 1));
    if (id < 0 || id > std::numeric_limits<uint32_t>::max())
        return std::nullopt;

    const float value = TextNumbers::leadingFloat(line.substr(last + 1));
    if (std::isnan(value))
        return std::nullopt;

    PresetParameter parameter;
    parameter.name = std::string(line.substr(0, first));
    parameter.controlId = static_cast<uint32_t>(id);
    parameter.normalized = std::clamp(value, 0.0f, 1.0f);
    return parameter;
}
} // namespace

PresetReadResult PresetReader::read(std::istream& in)
{
    PresetReadResult result;
    std::string line;

    std::optional<std::string> author =
        readLine(in, line) ? headerValue(line, authorKey) : std::nullopt;
    if (!author)
    {
        result.status = PresetReadStatus::missingAuthor;
        return result;
    }
    result.preset.author = *author;

    std::optional<std::string> description =
        readLine(in, line) ? headerValue(line, descriptionKey) : std::nullopt;
    if (!description)
    {
        result.status = PresetReadStatus::missingDescription;
        return result;
    }
    result.preset.description = *description;

    while (readLine(in, line))
        if (std::optional<PresetParameter> parameter = parseParameterLine(line))
            result.preset.parameters.push_back(std::move(*parameter));
    return result;
}

PresetReadResult PresetReader::readFile(const std::string& path)
{
    std::ifstream file(TextFile::nativePath(path), std::ios::binary);
    if (!file)
    {
        PresetReadResult result;
        result.status = PresetReadStatus::cannotOpen;
        return result;
    }
    return read(file);
}

std::string PresetReader::messageFor(PresetReadStatus status)
{
    switch (status)
    {
    case PresetReadStatus::ok:
        return {};
    case PresetReadStatus::cannotOpen:
        return "Unable to open this preset file.";
    case PresetReadStatus::missingAuthor:
        return "Unable to open this preset file. Missing preset author.";
    case PresetReadStatus::missingDescription:
        return "Unable to open this preset file. Missing preset description.";
    }
    return {};
}
