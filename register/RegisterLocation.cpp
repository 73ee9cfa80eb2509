/*
 * Turns the register location an operator gives, or the environment variable named by
 * kRegisterVariable, into a Location for a SQLite file or a PostgreSQL connection, or into a
 * message refusing it. ParseLocation chooses by the text's form: empty text gives the default file
 * in the user data folder, a postgres URI or keyword/value text is parsed into pairs, "sqlite:" or
 * a path-like text gives a file, and a bare name of plain characters becomes a libpq service.
 * PostgreSQL rebuilds the pairs into one keyword/value string with every value quoted, refuses
 * passwords and semicolons, and adds a connect timeout and an application name when they are
 * missing.
 */
#include "register/RegisterLocation.h"

#include "image/OperatorText.h"
#include "link/UserData.h"
#include "register/RegisterTexts.h"

#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tarnex::reg {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return text.compare(0, start.size(), start) == 0;
}

// 'B' or 'b' gives 11; anything that is not a hex digit gives -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// %XX escapes of a URI part; nullopt for a broken one.
std::optional<std::string> PercentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the '%': in "ab%4" the '%' is at 2 and 2 + 2 is not below the
        // size 4, so the text is refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%41" gives 4 * 16 + 1 = 65.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// libpq's keyword/value form: keyword = value, values bare or in single quotes with
// backslash escapes. nullopt for a text that breaks it.
std::optional<Pairs> KeywordValues(const std::string& text)
{
    // "host=db port = 5432 dbname='my db'" gives host/db, port/5432 and dbname/my db; blanks
    // around '=' are allowed.
    Pairs pairs;
    std::size_t i = 0;
    const auto blanks = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    for (blanks(); i < text.size(); blanks()) {
        std::string key;
        while (i < text.size() && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i])))
            key += text[i++];
        blanks();
        // A key not followed by '=', as in "host db", or a text ending after the key, breaks the
        // form.
        if (key.empty() || i >= text.size() || text[i] != '=')
            return std::nullopt;
        ++i;
        blanks();
        std::string value;
        if (i < text.size() && text[i] == '\'') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                // A backslash takes the next character as it is, so \' puts a quote in the value
                // without closing it.
                if (c == '\\' && i < text.size()) {
                    value += text[i++];
                } else if (c == '\'') {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed)
                return std::nullopt;
        } else {
            // A bare value ends at the first blank; a backslash here also takes the next character
            // literally.
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
                if (text[i] == '\\' && i + 1 < text.size())
                    ++i;
                value += text[i++];
            }
        }
        pairs.emplace_back(key, value);
    }
    return pairs;
}

// postgresql://[user[:password]@][host[:port][,host[:port]...]][/dbname][?keyword=value&...]
std::optional<Pairs> UriPairs(const std::string& uri)
{
    // The caller has already matched the scheme prefix, so "://" is found.
    std::string rest = uri.substr(uri.find("://") + 3);
    Pairs pairs;
    std::string query;
    // The query is cut off first, then the path, so a '/' or '@' in them is not taken for a host
    // or user.
    if (const auto q = rest.find('?'); q != std::string::npos) {
        query = rest.substr(q + 1);
        rest.resize(q);
    }
    std::string path;
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
        path = rest.substr(slash + 1);
        rest.resize(slash);
    }
    // The last '@' ends the user part, which splits at its first ':' into name and password; the
    // password is kept only so that PostgreSQL can refuse it.
    if (const auto at = rest.rfind('@'); at != std::string::npos) {
        const std::string user = rest.substr(0, at);
        rest = rest.substr(at + 1);
        const auto colon = user.find(':');
        const auto name = PercentDecoded(user.substr(0, colon));
        if (!name)
            return std::nullopt;
        if (!name->empty())
            pairs.emplace_back("user", *name);
        if (colon != std::string::npos)
            pairs.emplace_back("password", user.substr(colon + 1));
    }
    std::string hosts, ports;
    bool anyPort = false;
    std::size_t start = 0;
    while (!rest.empty() && start <= rest.size()) {
        const auto comma = rest.find(',', start);
        std::string hostPort = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::string host = hostPort, port;
        // A bracketed host is an IPv6 address: "[::1]:5433" gives host ::1 and port 5433.
        if (!hostPort.empty() && hostPort.front() == '[') {
            const auto close = hostPort.find(']');
            if (close == std::string::npos)
                return std::nullopt;
            host = hostPort.substr(1, close - 1);
            if (close + 1 < hostPort.size() && hostPort[close + 1] == ':')
                port = hostPort.substr(close + 2);
        } else if (const auto colon = hostPort.rfind(':'); colon != std::string::npos) {
            host = hostPort.substr(0, colon);
            port = hostPort.substr(colon + 1);
        }
        const auto decodedHost = PercentDecoded(host);
        if (!decodedHost)
            return std::nullopt;
        // Hosts and ports are joined with commas at matching positions: "a:1,b" gives host "a,b"
        // and port "1,".
        hosts += (start == 0 ? "" : ",") + *decodedHost;
        ports += (start == 0 ? "" : ",") + port;
        anyPort = anyPort || !port.empty();
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (!hosts.empty() && hosts.find_first_not_of(',') != std::string::npos)
        pairs.emplace_back("host", hosts);
    if (anyPort)
        pairs.emplace_back("port", ports);
    if (!path.empty()) {
        const auto name = PercentDecoded(path);
        if (!name)
            return std::nullopt;
        pairs.emplace_back("dbname", *name);
    }
    std::size_t from = 0;
    // Each item must be key=value; "?sslmode=require&connect_timeout=5" gives two pairs.
    while (!query.empty() && from <= query.size()) {
        const auto amp = query.find('&', from);
        const std::string item = query.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
        const auto eq = item.find('=');
        if (eq == std::string::npos)
            return std::nullopt;
        const auto key = PercentDecoded(item.substr(0, eq));
        const auto value = PercentDecoded(item.substr(eq + 1));
        if (!key || !value || key->empty())
            return std::nullopt;
        pairs.emplace_back(*key, *value);
        if (amp == std::string::npos)
            break;
        from = amp + 1;
    }
    return pairs;
}

// Quotes and backslashes get a backslash: it's becomes 'it\'s'.
std::string Quoted(const std::string& value)
{
    std::string out = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

LocationChoice Refused(std::string error)
{
    return {std::nullopt, std::move(error)};
}

LocationChoice PostgreSQL(const std::string& text, const std::optional<Pairs>& parsed)
{
    // A text that did not parse, or gave no pairs at all, is refused with the text itself shown.
    if (!parsed || parsed->empty())
        return Refused(Say(kBadConnectionString, {text}));
    std::string connection;
    bool timeout = false, application = false;
    for (const auto& [key, value] : *parsed) {
        if (key == "password" || key == "passfile_password")
            return Refused(Say(kPasswordInConnection));
        // Qt hands the options to libpq with every ';' turned into a blank.
        if (value.find(';') != std::string::npos)
            return Refused(Say(kSemicolonInConnection, {key}));
        timeout = timeout || key == "connect_timeout";
        application = application || key == "application_name" || key == "fallback_application_name";
        // Every value is quoted, so blanks and quotes in it survive the rebuilt string.
        connection += (connection.empty() ? "" : " ") + key + "=" + Quoted(value);
    }
    // A server that does not answer never holds the program longer than this.
    if (!timeout)
        connection += " connect_timeout='10'";
    // The fallback name is added only when neither application_name nor fallback_application_name
    // was given.
    if (!application)
        connection += " fallback_application_name='tarnex'";
    Location location;
    location.engine = Engine::PostgreSQL;
    location.connection = connection;
    location.shown = text;
    return {location, {}};
}

LocationChoice SQLiteFile(const std::filesystem::path& file)
{
    Location location;
    location.engine = Engine::SQLite;
    location.file = file;
    location.shown = file.string();
    return {location, {}};
}

// Letters, digits, '_', '-' and '.'; empty text passes, but ParseLocation handles it earlier.
bool ServiceName(const std::string& text)
{
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

} // namespace

std::filesystem::path DefaultRegisterFile()
{
    return UserDataFolder() / "register.sqlite";
}

LocationChoice ParseLocation(const std::string& text)
{
    if (text.empty())
        return SQLiteFile(DefaultRegisterFile());
    if (StartsWith(text, "postgresql://") || StartsWith(text, "postgres://"))
        return PostgreSQL(text, UriPairs(text));
    // "sqlite:" alone, 7 characters, is refused; "sqlite:/tmp/r.db" gives the file /tmp/r.db.
    if (StartsWith(text, "sqlite:"))
        return text.size() > 7 ? SQLiteFile(text.substr(7)) : Refused(Say(kBadConnectionString, {text}));
    // Checked before the path tests, so "host=/var/run" is keyword/value text even though it holds
    // a '/'.
    if (text.find('=') != std::string::npos)
        return PostgreSQL(text, KeywordValues(text));
    if (text.find('/') != std::string::npos || EndsWith(text, ".sqlite") || EndsWith(text, ".sqlite3") ||
        EndsWith(text, ".db"))
        return SQLiteFile(text);
    if (!ServiceName(text))
        return Refused(Say(kBadConnectionString, {text}));
    // A bare name such as "office" becomes the pair service=office.
    return PostgreSQL(text, Pairs{{"service", text}});
}

LocationChoice ChooseLocation(const std::string& given)
{
    if (!given.empty())
        return ParseLocation(given);
    // Only when no text was given; an unset variable falls back to the default file.
    const char* variable = std::getenv(kRegisterVariable);
    return ParseLocation(variable != nullptr ? variable : "");
}

} // namespace tarnex::reg
