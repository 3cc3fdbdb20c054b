/*
 * Builds the whole clip in memory, a 44-byte header and then little-endian 16-bit samples, and
 * writes it in one call.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}
}  // namespace

bool WriteWav(const std::string& path, const Samples& samples) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own eight leading bytes, hence 36 rather than 44.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kRate);
    PutU32(out, kRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (float v : samples) {
        // Clamping first keeps loud samples from wrapping in int16_t: 1.5 gives 32767, where 49151
        // would have turned into -16385.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        PutU16(out, uint16_t(int16_t(q)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    return bool(file);
}

}  // namespace soundgen
