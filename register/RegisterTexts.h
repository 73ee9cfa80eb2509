#pragma once
// The register's messages to the operator, each with its cause and its remedy, in
// Russian and English (image/OperatorText.h). %1, %2... are filled by Say.
#include "image/OperatorText.h"

namespace tarnex::reg {

// Naming the register.
extern const OperatorText kBadConnectionString;   // %1 the text
extern const OperatorText kPasswordInConnection;
extern const OperatorText kSemicolonInConnection; // %1 the keyword

// Opening it.
extern const OperatorText kNoSqlDriver;         // %1 driver name
extern const OperatorText kCannotMakeFolder;    // %1 folder, %2 reason
extern const OperatorText kNotADatabase;        // %1 file, %2 the engine's words
extern const OperatorText kIsAFolder;           // %2 of kNotADatabase
extern const OperatorText kHoldsOtherTables;    // %2 of kNotADatabase
extern const OperatorText kUnreachable;         // %1 register, %2 the engine's words
extern const OperatorText kNewerSchema;         // %1 register, %2 its schema, %3 ours
extern const OperatorText kSchemaNeedsOwner;    // %1 register, %2 role, %3 the engine's words
extern const OperatorText kOlderSchemaNeedsOwner; // %1 register, %2 its schema, %3 ours

// Working with it.
extern const OperatorText kConnectionLost;      // %1 register, %2 the engine's words
extern const OperatorText kDiskFull;            // %1 register
extern const OperatorText kReadOnlyRole;        // %1 role, %2 register
extern const OperatorText kReadOnlyFile;        // %1 file
extern const OperatorText kBusy;                // %1 register
extern const OperatorText kDatabaseFailed;      // %1 register, %2 the engine's words
extern const OperatorText kCannotWriteFile;     // %1 file, %2 the engine's words

// Sites and versions.
extern const OperatorText kNoSuchSite;          // %1 name or number
extern const OperatorText kNoSuchVersion;       // %1 site, %2 version, %3 newest
extern const OperatorText kNoVersions;          // %1 site
extern const OperatorText kNameTaken;           // %1 name, %2 its number
extern const OperatorText kEmptyName;
extern const OperatorText kControlInName;       // %1 what ("name", "group", ...)
extern const OperatorText kImeiTaken;           // %1 IMEI, %2 site
extern const OperatorText kBadImei;             // %1 text
extern const OperatorText kBadParent;           // %1 site, %2 parent, %3 newest
extern const OperatorText kBadImage;            // %1 site, %2 version, %3 bytes

// Roles and copying.
extern const OperatorText kRolesNeedPostgres;
extern const OperatorText kCannotMakeRoles;     // %1 role, %2 the engine's words
extern const OperatorText kOnlyTheOwner;        // %2 of kCannotMakeRoles; %1 the owner
extern const OperatorText kTargetNotEmpty;      // %1 register, %2 sites
extern const OperatorText kSameRegister;        // %1 register
extern const OperatorText kCopyMismatch;        // %1 what differs
extern const OperatorText kNothingChangedAfter; // appended: "nothing was changed in %1"

// Words.
extern const OperatorText kActionSaved;
extern const OperatorText kActionProgrammed;
extern const OperatorText kActionRead;
extern const OperatorText kActionImported;
extern const OperatorText kActionRestored;
extern const OperatorText kActionMerged;
extern const OperatorText kFieldName;           // "name", "address"... as %1 of kControlInName
extern const OperatorText kFieldGroup;
extern const OperatorText kFieldTag;

} // namespace tarnex::reg
