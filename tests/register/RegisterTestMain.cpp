// The register's test program. Qt SQL loads its drivers through the application
// object, as tarnex-cli does. Started with --commit-loop it is instead a helper for the
// tests that need several processes on one register:
//
//   test_register --commit-loop REGISTER SITE FIELD COUNT GATE
//     Opens the register, then waits for one byte from the named pipe GATE ("-": no
//     wait), so that helpers started one after another save at the same moments. Then COUNT times:
//     takes the site's newest version, sets FIELD to a value of its own ("+7900" and
//     the round), and saves it naming that version as its parent. Prints "added N
//     VALUE", "merged N VALUE", "unchanged N" or "conflict" per round; "error: ..." and
//     exit 1 when the register fails.
#include "image/FieldCatalogue.h"
#include "register/Register.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

int CommitLoop(const std::string& text, long long site, const std::string& fieldName, long count, const char* gate)
{
    using namespace tarnex;
    const auto location = reg::ParseLocation(text);
    const CatalogueField* field = FindField(fieldName);
    if (!location.location || field == nullptr) {
        std::printf("error: bad arguments\n");
        return 1;
    }
    auto opened = reg::Register::Open(*location.location);
    if (!opened.ok()) {
        std::printf("error: %s\n", opened.error.message.c_str());
        return 1;
    }
    reg::Register& reg = **opened;
    if (std::strcmp(gate, "-") != 0) {
        const int fd = ::open(gate, O_RDONLY);
        char go = 0;
        if (fd < 0 || ::read(fd, &go, 1) != 1) {
            std::printf("error: no start from %s\n", gate);
            return 1;
        }
        ::close(fd);
    }
    for (long round = 1; round <= count; ++round) {
        auto newest = reg.GetVersion(site, 0);
        if (!newest.ok()) {
            std::printf("error: %s\n", newest.error.message.c_str());
            return 1;
        }
        reg::CommitRequest request;
        request.image = newest->image;
        request.parent = newest->number;
        request.comment = fieldName + " round " + std::to_string(round);
        const std::string value = "+7900" + std::to_string(round);
        SetField(request.image, *field, FieldValue(value));
        const auto saved = reg.Commit(site, request);
        if (!saved.ok()) {
            std::printf("error: %s\n", saved.error.message.c_str());
            return 1;
        }
        switch (saved->result) {
        case reg::CommitResult::Added: std::printf("added %d %s\n", saved->version, value.c_str()); break;
        case reg::CommitResult::Merged: std::printf("merged %d %s\n", saved->version, value.c_str()); break;
        case reg::CommitResult::Unchanged: std::printf("unchanged %d\n", saved->version); break;
        case reg::CommitResult::Conflict: std::printf("conflict\n"); break;
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 7 && std::strcmp(argv[1], "--commit-loop") == 0)
        return CommitLoop(argv[2], std::stoll(argv[3]), argv[4], std::stol(argv[5]), argv[6]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
