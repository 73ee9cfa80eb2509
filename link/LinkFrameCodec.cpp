/*
 * Converts between byte frames and line text of two upper-case hex digits per byte, high nibble
 * first, ending in CR.
 */
#include "link/LinkFrameCodec.h"

namespace tarnex::LinkFrameCodec {

int EncodeFrame(const Byte* bytes, int count, char* out)
{
    // A negative count still writes the CR and returns 1.
    if (count < 0)
        count = 0;
    for (int i = 0; i < count; ++i) {
        out[2 * i] = HexDigitOf(static_cast<unsigned>(bytes[i]) >> 4);
        out[2 * i + 1] = HexDigitOf(bytes[i]);
    }
    out[2 * count] = kCR;
    return 2 * count + 1;
}

int DecodeFrame(const char* line, int length, Byte* out)
{
    if (length <= 1)
        return 0;
    // Length 5 gives (5-1)/2 = 2 bytes. An odd digit left before the CR is ignored.
    const int n = (length - 1) / 2;
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<Byte>((NibbleOf(line[2 * i]) << 4) | NibbleOf(line[2 * i + 1]));
    return n;
}

} // namespace tarnex::LinkFrameCodec
