#pragma once
// Moving a register to another database (a laptop's SQLite file to the team's
// PostgreSQL): every site with its number, tags, versions and journal is copied in one
// transaction of the target, then read back and compared with the source, every image
// byte for byte, before that transaction commits. Any failure, the comparison's too,
// leaves the target as it was. The target must hold no sites.
#include "register/Register.h"

namespace tarnex::reg {

struct CopySummary {
    int sites = 0;
    int versions = 0;
    int journalLines = 0;
};

Outcome<CopySummary> CopyRegister(Register& source, const Location& target);

} // namespace tarnex::reg
