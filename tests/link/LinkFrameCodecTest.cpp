/*
 * Checks the frame codec and the request builders against worked lines. A frame is its bytes plus
 * a checksum byte, each written as two upper-case hex digits and ended by a CR. The worked cases
 * pin down the checksum, the request layouts and the reply length each builder announces. Further
 * tests cover decoding, the nibble helpers, CheckReply (whose cases show the order in which a
 * reply's faults are found) and the plain-text IMEI reply.
 */
#include "link/LinkCommands.h"
#include "link/LinkFrameCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnex;
namespace codec = tarnex::LinkFrameCodec;

namespace {

std::string Encode(std::vector<Byte> bytes)
{
    // Appends the checksum, then sizes the line at two characters per byte plus the CR. The line
    // is prefilled with '?' so that any character EncodeFrame leaves unwritten shows up in the
    // result.
    bytes.push_back(codec::FrameChecksum(bytes.data(), static_cast<int>(bytes.size())));
    std::string line(2 * bytes.size() + 1, '?');
    const int n = codec::EncodeFrame(bytes.data(), static_cast<int>(bytes.size()), line.data());
    EXPECT_EQ(n, static_cast<int>(line.size()));
    return line;
}

// The request's text up to its length, so nothing past the CR is compared.
std::string Line(const LinkRequest& r)
{
    return std::string(r.line.data(), static_cast<std::size_t>(r.length));
}

} // namespace

// Every case fits a checksum equal to the XOR of the bytes, negated mod 256: 0x21 gives 0xDF, 0x36
// gives 0xCA, and an empty frame gives 0.
TEST(LinkFrameCodecTest, WorkedExamplesEncodeToTheirLines)
{
    const struct {
        std::vector<Byte> frame;
        const char* line;
    } cases[] = {
        {{0x21}, "21DF\r"},
        {{0x12, 0x08, 0x01, 0x00, 0x03, 0x01, 0x02, 0x03}, "1208010003010203E8\r"},
        {{0x12, 0x08, 0x01, 0x00, 0x03, 0x00}, "120801000300E8\r"},
        {{0x02, 0x08, 0x01, 0x00, 0xFF}, "02080100FF0C\r"},
        {{0x02, 0x07, 0x02, 0x00, 0x01}, "0207020001FA\r"},
        {{0x02, 0x08, 0x01, 0x00, 0x02, 0xAB, 0xCD}, "0208010002ABCD91\r"},
        {{0x36}, "36CA\r"},
        {{0x5A, 0x5A}, "5A5A00\r"}, // XOR of 0 gives checksum 0
        {{}, "00\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode(c.frame), c.line);
}

// Memory requests begin with the command, a three-byte little-endian address and the count, so
// 0x108 becomes 08 01 00. A read's reply length is two characters per byte of 5 header bytes, the
// data and the checksum, plus the CR: 255 bytes give 2 × 261 + 1 = 523, and one byte gives 15.
TEST(LinkFrameCodecTest, RequestBuildersGiveTheWorkedLinesAndReplyLengths)
{
    const Byte data[3] = {1, 2, 3};
    const struct {
        LinkRequest request;
        const char* line;
        int replyLength;
    } cases[] = {
        {MakeIdentify(), "21DF\r", 23},
        {MakeWriteMemory(0x108, data, 3), "1208010003010203E8\r", 15},
        {MakeReadMemory(0x108, 255), "02080100FF0C\r", 523},
        {MakeReadMemory(0x207, 1), "0207020001FA\r", 15},
        {MakeEndProgramming(), "36CA\r", 0},
        {MakeRegisterNetwork(), "30D0\r", 5},
        {MakeReadClock(), "32CE\r", 15},
        {MakeReadTouchKey(), "35CB\r", 23},
        {MakeReadInput(3), "3403C9\r", 9},
        {MakeImeiRequest(), "IMEI\r", 22},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Line(c.request), c.line);
        EXPECT_EQ(c.request.replyLength, c.replyLength) << c.line;
    }
    const Byte pin[4] = {0x12, 0x34, 0xFF, 0xFF};
    const LinkRequest pinRequest = MakeWriteEepromBytes(0x79, pin, 4);
    // Nine bytes including the checksum: 18 hex characters plus the CR.
    EXPECT_EQ(pinRequest.length, 19);
    EXPECT_EQ(pinRequest.replyLength, 13);
    EXPECT_EQ(Line(pinRequest).substr(0, 16), "117900041234FFFF");
    EXPECT_EQ(Line(MakeSetClock(9, 3, 5, 7, 4)).size(), 15u);
}

TEST(LinkFrameCodecTest, NibbleOfGivesZeroForEverythingButUpperCaseHex)
{
    EXPECT_EQ(codec::NibbleOf('0'), 0);
    EXPECT_EQ(codec::NibbleOf('9'), 9);
    EXPECT_EQ(codec::NibbleOf('A'), 10);
    EXPECT_EQ(codec::NibbleOf('F'), 15);
    for (const char c : {'a', 'f', 'G', ' ', '\r', '\x80', '\xFF'})
        EXPECT_EQ(codec::NibbleOf(c), 0) << static_cast<int>(c);
    EXPECT_EQ(codec::HexDigitOf(0xAB), 'B'); // higher bits ignored
}

TEST(LinkFrameCodecTest, DecodeReturnsHalfTheCharactersBeforeCr)
{
    Byte out[8] = {};
    // The 16 digits before the CR decode to 8 bytes, the last of which is the checksum 0x91.
    EXPECT_EQ(codec::DecodeFrame("0208010002ABCD91\r", 17, out), 8);
    EXPECT_EQ(out[5], 0xAB);
    EXPECT_EQ(out[6], 0xCD);
    EXPECT_EQ(out[7], 0x91);
    EXPECT_EQ(codec::DecodeFrame("ABC\r", 4, out), 1); // odd digit count truncates
    EXPECT_EQ(codec::DecodeFrame("\r", 1, out), 0);
    EXPECT_EQ(codec::DecodeFrame("", 0, out), 0);
}

// The cases show the order of checks. A wrong length or a missing CR gives NoReply before the
// checksum is looked at; then comes the checksum, then the echoed command, address and count, and
// only then the status byte.
TEST(ReplyCheckTest, FailureKindsInTheirOrder)
{
    const Byte data[3] = {1, 2, 3};
    const LinkRequest write = MakeWriteMemory(0x108, data, 3);
    const LinkRequest read = MakeReadMemory(0x108, 2);
    const struct {
        const LinkRequest* request;
        std::string reply;
        ReplyFailure failure;
        int status;
    } cases[] = {
        {&write, Encode({0x12, 0x08, 0x01, 0x00, 0x03, 0x00}), ReplyFailure::None, 0},
        {&write, "120801000300E8", ReplyFailure::NoReply, 0},   // one short
        {&write, "120801000300E8\n", ReplyFailure::NoReply, 0}, // no CR at the end
        {&write, "120801000300E9\r", ReplyFailure::BadChecksum, 0},
        // a wrong count echo with status 0 is reported with the status, like a refusal
        {&write, Encode({0x12, 0x08, 0x01, 0x00, 0x05, 0x00}), ReplyFailure::BadEcho, 0},
        {&write, Encode({0x12, 0x08, 0x01, 0x00, 0x03, 0x05}), ReplyFailure::DeviceError, 5},
        {&write, Encode({0x12, 0x08, 0x01, 0x00, 0x03, 0x07}), ReplyFailure::DeviceError, 7},
        {&read, "0208010002ABCD91\r", ReplyFailure::None, 0},
        {&read, "0208010002abcd91\r", ReplyFailure::BadChecksum, 0}, // lower case reads as 0
        {&read, "0208010002ABCD92\r", ReplyFailure::BadChecksum, 0},
        {&read, Encode({0x02, 0x09, 0x01, 0x00, 0x02, 0xAB, 0xCD}), ReplyFailure::BadEcho, 0},
        {&read, Encode({0x12, 0x08, 0x01, 0x00, 0x02, 0xAB, 0xCD}), ReplyFailure::BadEcho, 0},
    };
    for (const auto& c : cases) {
        Byte frame[kMaxReplyFrame];
        const ReplyCheck check = CheckReply(*c.request, c.reply.data(), static_cast<int>(c.reply.size()), frame);
        EXPECT_EQ(check.failure, c.failure) << c.reply;
        EXPECT_EQ(check.status, c.status) << c.reply;
    }
}

TEST(ReplyCheckTest, ImeiReplyMustEndInCrLf)
{
    // Twenty digits followed by CR LF make the 22 characters MakeImeiRequest announces. A shorter
    // count, digits where the ending belongs, or LF CR in place of CR LF all fail.
    const std::string good = "35209900176148123456\r\n";
    EXPECT_TRUE(CheckImeiReply(good.data(), 22));
    EXPECT_FALSE(CheckImeiReply(good.data(), 21));
    EXPECT_FALSE(CheckImeiReply("3520990017614812345678", 22));
    EXPECT_FALSE(CheckImeiReply("35209900176148123456\n\r", 22));
}
