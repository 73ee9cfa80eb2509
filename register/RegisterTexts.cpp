/*
 * Defines the register's operator messages declared in RegisterTexts.h. Each is an OperatorText
 * made of a Russian text wrapped in TARNEX_TEXT under the context "Register", then its English
 * text. Callers fill the %1, %2... holes through Say. A text may name its holes in any order, and
 * some texts are passed as a hole of another. Keep the same holes in both languages so that both
 * fill from the same arguments.
 */
#include "register/RegisterTexts.h"

namespace tarnex::reg {

const OperatorText kBadConnectionString{
    TARNEX_TEXT("Register", "«%1» не называет реестр. Укажите файл SQLite (путь к *.sqlite), строку подключения "
                            "PostgreSQL («host=сервер dbname=база»), адрес postgresql://… или имя службы из "
                            "pg_service.conf."),
    "“%1” names no register. Give a SQLite file (a path to *.sqlite), a PostgreSQL connection string "
    "(“host=server dbname=base”), a postgresql://… address or a service name from pg_service.conf."};
// Has no hole. It points to libpq's own means of getting a password, in line with the rule that
// the program takes none.
const OperatorText kPasswordInConnection{
    TARNEX_TEXT("Register", "В строке подключения не должно быть пароля: программа не хранит и не передаёт пароли. "
                            "Пароль берут средства libpq: файл ~/.pgpass, файл служб pg_service.conf, вход peer "
                            "или сертификат."),
    "The connection string must not hold a password: the program neither keeps nor passes passwords. libpq "
    "takes it from its own means: the ~/.pgpass file, a pg_service.conf service, peer or certificate "
    "authentication."};
// %1 is the keyword whose value holds the ';'. The remedy moves that value into pg_service.conf,
// so that only the service name is given.
const OperatorText kSemicolonInConnection{
    TARNEX_TEXT("Register", "Значение «%1» в строке подключения содержит «;», а её нельзя передать драйверу. "
                            "Задайте это значение в файле служб pg_service.conf и укажите имя службы."),
    "The value of “%1” in the connection string holds a “;”, which cannot be passed to the driver. Put it in a "
    "pg_service.conf service and give the service name."};

const OperatorText kNoSqlDriver{
    TARNEX_TEXT("Register", "Нет драйвера Qt SQL %1. Установите пакет libqt6sql6-sqlite (SQLite) или "
                            "libqt6sql6-psql (PostgreSQL)."),
    "The Qt SQL driver %1 is missing. Install the package libqt6sql6-sqlite (SQLite) or libqt6sql6-psql "
    "(PostgreSQL)."};
// %1 is the folder that would hold the SQLite file and %2 is the system's reason. The option and
// the environment variable are written by their literal names, so renaming kRegisterVariable needs
// a change here and in kNotADatabase.
const OperatorText kCannotMakeFolder{
    TARNEX_TEXT("Register", "Папку реестра %1 нельзя создать: %2. Укажите другой файл в --register или "
                            "TARNEX_REGISTER."),
    "The register's folder %1 cannot be made: %2. Name another file with --register or TARNEX_REGISTER."};
// %2 is the engine's own words, kIsAFolder or kHoldsOtherTables, so that one sentence covers each
// reason a file is refused. Every variant says the file was not touched.
const OperatorText kNotADatabase{
    TARNEX_TEXT("Register", "%1 — не база данных реестра (%2). Файл не изменён. Укажите другой файл в --register "
                            "или TARNEX_REGISTER либо уберите этот: новый реестр создаётся при первом обращении."),
    "%1 is not a register database (%2). The file is left as it is. Name another file with --register or "
    "TARNEX_REGISTER, or move this one away: a new register is made on first use."};
// A short reason used as %2 of kNotADatabase. It is lower case because it sits inside a
// parenthesis mid-sentence.
const OperatorText kIsAFolder{TARNEX_TEXT("Register", "это папка"), "it is a folder"};
const OperatorText kHoldsOtherTables{TARNEX_TEXT("Register", "в нём таблицы другой программы"),
                                     "it holds another program's tables"};
const OperatorText kUnreachable{
    TARNEX_TEXT("Register", "Реестр %1 недоступен: %2. Проверьте, что сервер PostgreSQL запущен, а строка "
                            "подключения и права верны, и повторите."),
    "The register %1 cannot be reached: %2. Check that the PostgreSQL server runs and that the connection string "
    "and rights are right, then try again."};
// %2 is the register's schema and %3 is the highest schema this program knows, for example schema
// 5 against 4.
const OperatorText kNewerSchema{
    TARNEX_TEXT("Register", "Реестр %1 создан более новой программой (схема %2, эта программа знает схемы до %3) "
                            "и не изменён. Обновите программу."),
    "The register %1 was made by a newer program (schema %2; this program knows schemas up to %3) and is left as "
    "it is. Update the program."};
const OperatorText kSchemaNeedsOwner{
    TARNEX_TEXT("Register", "В базе %1 нет таблиц реестра, а роль %2 не может их создать (%3). Владелец базы "
                            "создаёт их один раз: tarnex-cli register init --roles."),
    "The database %1 holds no register tables and the role %2 may not make them (%3). The database's owner "
    "makes them once: tarnex-cli register init --roles."};
// Its holes are ordered as in kNewerSchema. Here the register is behind, and the remedy is the
// owner's init without --roles.
const OperatorText kOlderSchemaNeedsOwner{
    TARNEX_TEXT("Register", "Схема реестра %1 старее этой программы (%2, нужна %3), а обновить её может только "
                            "владелец базы: tarnex-cli register init."),
    "The register %1 has an older schema than this program (%2; %3 is needed), and only the database's owner may "
    "bring it up to date: tarnex-cli register init."};

// It tells the operator that nothing was written. That holds as long as writes run inside one
// transaction, as Commit and KeepTransfer do.
const OperatorText kConnectionLost{
    TARNEX_TEXT("Register", "Связь с реестром %1 потеряна: %2. Ничего не записано. Повторите, когда сервер снова "
                            "доступен: программа подключится заново."),
    "The connection to the register %1 was lost: %2. Nothing was written. Try again once the server is back: the "
    "program connects anew."};
const OperatorText kDiskFull{
    TARNEX_TEXT("Register", "Диск реестра %1 заполнен: ничего не записано, реестр остался прежним. Освободите "
                            "место и повторите."),
    "The disk of the register %1 is full: nothing was written, the register is as it was. Free some space and try "
    "again."};
// %1 appears twice: once in the sentence and once in the GRANT command that the operator can pass
// to the owner.
const OperatorText kReadOnlyRole{
    TARNEX_TEXT("Register", "Роль %1 может только читать реестр %2: ничего не записано. Записывают члены роли "
                            "tarnex_writer; попросите владельца базы: GRANT tarnex_writer TO %1."),
    "The role %1 may only read the register %2: nothing was written. Members of tarnex_writer write; ask the "
    "database's owner: GRANT tarnex_writer TO %1."};
const OperatorText kReadOnlyFile{
    TARNEX_TEXT("Register", "Файл реестра %1 доступен только для чтения: ничего не записано. Дайте право записи "
                            "на файл и его папку или укажите другой файл."),
    "The register file %1 may only be read: nothing was written. Allow writing to the file and its folder, or "
    "name another file."};
// The 10 s is written into both texts, not filled in. A change to how long a writer waits must be
// mirrored here.
const OperatorText kBusy{
    TARNEX_TEXT("Register", "Реестр %1 занят другой программой дольше 10 с: ничего не записано. Повторите позже."),
    "The register %1 was held by another program for more than 10 s: nothing was written. Try again later."};
const OperatorText kDatabaseFailed{
    TARNEX_TEXT("Register", "Реестр %1 отказал: %2. Ничего не записано."),
    "The register %1 refused: %2. Nothing was written."};
const OperatorText kCannotWriteFile{
    TARNEX_TEXT("Register", "Файл реестра %1 не записывается: %2. Ничего не записано; проверьте диск и права на "
                            "файл и его папку."),
    "The register file %1 cannot be written: %2. Nothing was written; check the disk and the rights on the file "
    "and its folder."};

// %1 is a name or a number. LockSite passes the site's number as text because it has no name to
// show.
const OperatorText kNoSuchSite{
    TARNEX_TEXT("Register", "В реестре нет объекта «%1». Список объектов: tarnex-cli register sites."),
    "The register holds no site “%1”. The sites are listed by tarnex-cli register sites."};
// GetVersion sends kNoVersions instead when a site has no versions, so the range never reads "1 to
// 0". For head 5 and version 7, it reads "versions 1 to 5".
const OperatorText kNoSuchVersion{
    TARNEX_TEXT("Register", "У объекта «%1» нет версии %2: есть версии с 1 по %3."),
    "The site “%1” has no version %2: it has versions 1 to %3."};
const OperatorText kNoVersions{
    TARNEX_TEXT("Register", "У объекта «%1» ещё нет версий."),
    "The site “%1” has no versions yet."};
const OperatorText kNameTaken{
    TARNEX_TEXT("Register", "Объект «%1» уже есть (номер %2). Выберите другое имя."),
    "A site “%1” is already there (number %2). Choose another name."};
const OperatorText kEmptyName{
    TARNEX_TEXT("Register", "У объекта должно быть имя."),
    "A site needs a name."};
// %1 is one of kFieldName, kFieldGroup or kFieldTag, already in the interface's language.
const OperatorText kControlInName{
    TARNEX_TEXT("Register", "В поле «%1» не должно быть управляющих символов (перевод строки, табуляция)."),
    "The %1 must not hold control characters (line breaks, tabs)."};
const OperatorText kImeiTaken{
    TARNEX_TEXT("Register", "IMEI %1 уже привязан к объекту «%2». Сначала отвяжите его там."),
    "The IMEI %1 is already bound to the site “%2”. Unbind it there first."};
const OperatorText kBadImei{
    TARNEX_TEXT("Register", "«%1» — не IMEI: нужны 14–16 цифр."),
    "“%1” is not an IMEI: 14 to 16 digits are needed."};
// Commit sends this when the parent is below 1 or above the head. For a site without versions, it
// sends it for any parent but 0.
const OperatorText kBadParent{
    TARNEX_TEXT("Register", "У объекта «%1» нет версии %2, от которой ведётся правка (новейшая — %3)."),
    "The site “%1” has no version %2 to start from (the newest is %3)."};
// The Russian text puts %2 before %1, so the holes follow meaning, not position. The 1840 is
// written into the text. %3 is the byte count found; ImageIn passes 0 when the row holds no image
// at all.
const OperatorText kBadImage{
    TARNEX_TEXT("Register", "Версия %2 объекта «%1» повреждена: в образе %3 байт вместо 1840."),
    "Version %2 of the site “%1” is damaged: its image holds %3 bytes instead of 1840."};

const OperatorText kRolesNeedPostgres{
    TARNEX_TEXT("Register", "Роли есть только у реестра на PostgreSQL; реестр SQLite — файл одного пользователя."),
    "Roles exist only in a register on PostgreSQL; a SQLite register is one user's file."};
// %2 is either the engine's words or kOnlyTheOwner, which is itself filled with the owner's role
// as its own %1.
const OperatorText kCannotMakeRoles{
    TARNEX_TEXT("Register", "Роли tarnex_writer и tarnex_reader не созданы: роли %1 это не позволено (%2). "
                            "Выполните init --roles от имени владельца базы с правом CREATEROLE."),
    "The roles tarnex_writer and tarnex_reader were not made: the role %1 may not (%2). Run init --roles as the "
    "database's owner with the CREATEROLE right."};
const OperatorText kOnlyTheOwner{TARNEX_TEXT("Register", "права на таблицы реестра выдаёт их владелец, %1"),
                                 "only the tables' owner, %1, grants rights on them"};
const OperatorText kTargetNotEmpty{
    TARNEX_TEXT("Register", "В реестре %1 уже есть объекты (%2): переносить можно только в пустой реестр."),
    "The register %1 already holds sites (%2): a register is copied only into an empty one."};
const OperatorText kSameRegister{
    TARNEX_TEXT("Register", "Реестр %1 нельзя перенести сам в себя."),
    "The register %1 cannot be copied into itself."};
const OperatorText kCopyMismatch{
    TARNEX_TEXT("Register", "Проверка копии не сошлась: %1."),
    "The copy does not check out: %1."};
// %1 takes a whole message that ends in its full stop, and %2 takes the register. The sentence
// appends that nothing changed there.
const OperatorText kNothingChangedAfter{
    TARNEX_TEXT("Register", "%1 В %2 ничего не изменено."),
    "%1 Nothing was changed in %2."};

// Action words that ShownAction gives for each VersionAction. The Russian words are nouns and the
// English ones participles, so they read as labels rather than inside a sentence.
const OperatorText kActionSaved{TARNEX_TEXT("Register", "сохранение"), "saved"};
const OperatorText kActionProgrammed{TARNEX_TEXT("Register", "программирование"), "programmed"};
const OperatorText kActionRead{TARNEX_TEXT("Register", "чтение"), "read"};
const OperatorText kActionImported{TARNEX_TEXT("Register", "импорт"), "imported"};
const OperatorText kActionRestored{TARNEX_TEXT("Register", "восстановление"), "restored"};
const OperatorText kActionMerged{TARNEX_TEXT("Register", "слияние"), "merged"};
const OperatorText kFieldName{TARNEX_TEXT("Register", "имя"), "name"};
const OperatorText kFieldGroup{TARNEX_TEXT("Register", "группа"), "group"};
const OperatorText kFieldTag{TARNEX_TEXT("Register", "метка"), "tag"};

} // namespace tarnex::reg
