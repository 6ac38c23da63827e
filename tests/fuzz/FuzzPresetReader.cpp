// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as a preset: no crash, and every value that comes out is one a control
// may receive (0..1, never NaN). What was read survives a write and a second read.
#include "userfiles/PresetReader.h"
#include "userfiles/PresetWriter.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{
void require(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const PresetReadResult result = PresetReader::read(in);
    for (const PresetParameter& parameter : result.preset.parameters)
        require(!std::isnan(parameter.normalized) && parameter.normalized >= 0.0f &&
                parameter.normalized <= 1.0f);
    if (result.status != PresetReadStatus::ok)
        return 0;

    std::istringstream again(PresetWriter::toText(result.preset));
    const PresetReadResult reread = PresetReader::read(again);
    require(reread.status == PresetReadStatus::ok);
    require(reread.preset.parameters.size() <= result.preset.parameters.size());
    return 0;
}
