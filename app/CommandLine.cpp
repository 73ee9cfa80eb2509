/*
 * Turns QCoreApplication-style arguments into a CommandLine and tells whether Qt will find a
 * screen before the application starts. Parsing stops at the first error, returning the fields
 * filled so far with error set, so callers check error before anything else.
 */
#include "app/CommandLine.h"

#include <QtGlobal>

namespace tarnex::app {

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    bool optionsEnded = false;
    // Index 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // After "--" every argument is a file name, even one starting with '-'.
        if (optionsEnded || !arg.startsWith(u'-')) {
            // A second name is refused rather than replacing the first: "a.cnt b.cnt" fails,
            // naming both.
            if (line.file) {
                line.error = QStringLiteral("only one configuration file can be opened, got '%1' and '%2'")
                                 .arg(*line.file, arg);
                return line;
            }
            line.file = arg;
        } else if (arg == u"--") {
            optionsEnded = true;
        } else if (arg == u"--port") {
            // The next argument is taken even when it starts with '-'. Only a missing or empty
            // value is refused.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                line.error = QStringLiteral("option --port needs a device name");
                return line;
            }
            line.port = arguments[++i].toStdString();
        } else if (arg.startsWith(u"--port=")) {
            // 7 is the length of "--port=": "--port=COM3" gives "COM3".
            const QString value = arg.mid(7);
            if (value.isEmpty()) {
                line.error = QStringLiteral("option --port needs a device name");
                return line;
            }
            line.port = value.toStdString();
        } else if (arg == u"--register" || arg.startsWith(u"--register=")) {
            // Unlike --port, an empty register is accepted, both as "--register=" and as an empty
            // next argument. 11 is the length of "--register=".
            const bool joined = arg.startsWith(u"--register=");
            if (!joined && i + 1 >= arguments.size()) {
                line.error = QStringLiteral("option --register needs a register (a file, a connection string or a "
                                            "service name)");
                return line;
            }
            line.registerText = joined ? arg.mid(11) : arguments[++i];
        } else if (arg == u"--demo") {
            line.demo = true;
        } else if (arg == u"--home") {
            line.home = true;
        } else if (arg == u"--help" || arg == u"-h") {
            line.help = true;
        } else if (arg == u"--version") {
            line.version = true;
        } else {
            line.error = QStringLiteral("unknown option '%1'").arg(arg);
            return line;
        }
    }
    // Checked after the loop, so the order of --demo and --port does not matter.
    if (line.demo && line.port) {
        line.error = QStringLiteral("options --demo and --port cannot be used together");
        return line;
    }
    return line;
}

bool DisplayAvailable(const QStringList& arguments)
{
    // A -platform option on the line overrides the environment, and the last one given wins. A
    // trailing -platform with no value is ignored.
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == u"-platform" || arguments[i] == u"--platform")
            platform = arguments[i + 1];
    const bool x = !qEnvironmentVariable("DISPLAY").isEmpty();
    const bool wayland = !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
    if (platform.isEmpty())
        return x || wayland;
    // "wayland;xcb": the first of them that works; any other platform (offscreen, a
    // frame buffer, VNC) needs no display of the desktop's.
    for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts)) {
        // Only the part before ':' is matched, so "wayland-egl:opts" counts as Wayland.
        const QString name = entry.section(u':', 0, 0);
        if ((name == u"xcb" && x) || (name.startsWith(u"wayland") && wayland) ||
            (name != u"xcb" && !name.startsWith(u"wayland")))
            return true;
    }
    // Reached when every entry needs a display that is missing, or when the value holds only ';'
    // and so has no entries.
    return false;
}

} // namespace tarnex::app
