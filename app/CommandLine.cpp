#include "app/CommandLine.h"

namespace tarnex::app {

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (optionsEnded || !arg.startsWith(u'-')) {
            if (line.file) {
                line.error = QStringLiteral("only one configuration file can be opened, got '%1' and '%2'")
                                 .arg(*line.file, arg);
                return line;
            }
            line.file = arg;
        } else if (arg == u"--") {
            optionsEnded = true;
        } else if (arg == u"--port") {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                line.error = QStringLiteral("option --port needs a device name");
                return line;
            }
            line.port = arguments[++i].toStdString();
        } else if (arg.startsWith(u"--port=")) {
            const QString value = arg.mid(7);
            if (value.isEmpty()) {
                line.error = QStringLiteral("option --port needs a device name");
                return line;
            }
            line.port = value.toStdString();
        } else if (arg == u"--demo") {
            line.demo = true;
        } else if (arg == u"--help" || arg == u"-h") {
            line.help = true;
        } else if (arg == u"--version") {
            line.version = true;
        } else {
            line.error = QStringLiteral("unknown option '%1'").arg(arg);
            return line;
        }
    }
    if (line.demo && line.port) {
        line.error = QStringLiteral("options --demo and --port cannot be used together");
        return line;
    }
    return line;
}

} // namespace tarnex::app
