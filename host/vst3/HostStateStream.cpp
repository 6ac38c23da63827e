// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/HostStateStream.h"

#include <algorithm>

namespace VST3Binding
{

using namespace Steinberg;

// The buffer is sized to maxBytes up front and filled by repeated reads, because a stream may
// return fewer bytes than asked. The first error or zero-byte read ends the loop. For example,
// maxBytes 100 with reads of 60 and then 0 yields 60 bytes.
std::vector<uint8_t> HostStateStream::readUpTo(IBStream& stream, size_t maxBytes)
{
    std::vector<uint8_t> bytes(maxBytes);
    size_t filled = 0;
    while (filled < maxBytes)
    {
        int32 numRead = 0;
        const tresult result =
            stream.read(bytes.data() + filled, static_cast<int32>(maxBytes - filled), &numRead);
        if (result != kResultOk || numRead <= 0)
            break;
        filled += static_cast<size_t>(numRead);
    }
    // Trims the buffer to what arrived; the min keeps the size within maxBytes.
    bytes.resize(std::min(filled, maxBytes));
    return bytes;
}

// Loops because a write may take only part of the buffer. An error or zero-byte write returns
// false with the earlier bytes already in the stream. An empty span returns true without calling
// write.
bool HostStateStream::writeAll(IBStream& stream, std::span<const uint8_t> bytes)
{
    size_t written = 0;
    while (written < bytes.size())
    {
        int32 numWritten = 0;
        // IBStream::write takes a non-const buffer but does not modify it.
        auto* data = const_cast<uint8_t*>(bytes.data() + written);
        const tresult result =
            stream.write(data, static_cast<int32>(bytes.size() - written), &numWritten);
        if (result != kResultOk || numWritten <= 0)
            return false;
        written += static_cast<size_t>(numWritten);
    }
    return true;
}

} // namespace VST3Binding
