#pragma once
// A main window whose panel families only record the panel protocol, and the checks the
// window tests share on the files it writes.
#include "app/AppTestSupport.h"
#include "app/MainWindow.h"
#include "editor/PanelFamily.h"
#include "image/ConfigFile.h"
#include "image/TreeNodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnex::test {

// Records the panel protocol as it reaches a family: "prepare n", "commit n", "fill n",
// n the node of the record it is asked for.
class SpyFamily : public editor::PanelFamily {
public:
    SpyFamily(ConfigurationImage& image, PanelKind kind, QStringList& log, QWidget* parent)
        : PanelFamily(image, kind, parent), log_(log)
    {
    }
    void Prepare(int r) override { log_ << QStringLiteral("prepare %1").arg(NodeOf(Kind(), r)); }
    void Commit(int r) override { log_ << QStringLiteral("commit %1").arg(NodeOf(Kind(), r)); }
    void Fill(int r) override { log_ << QStringLiteral("fill %1").arg(NodeOf(Kind(), r)); }

private:
    QStringList& log_;
};

struct Spied {
    QStringList log;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();

    app::WindowOptions options(std::optional<std::string> port = std::string("/nonexistent/tty"))
    {
        app::WindowOptions o;
        o.portOverride = std::move(port);
        o.dialogs = dialogs;
        dialogs->onCall = [this](const QString& call) { log << call; };
        o.createFamilies = [this](ConfigurationImage& image, QWidget* parent) {
            std::vector<editor::PanelFamily*> families;
            for (PanelKind kind : {PanelKind::General, PanelKind::Connection, PanelKind::Clock, PanelKind::Power,
                                   PanelKind::Perimeter, PanelKind::Input, PanelKind::Output})
                families.push_back(new SpyFamily(image, kind, log, parent));
            return families;
        };
        return o;
    }
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }
};

inline ConfigurationImage DefaultsLike(const ConfigurationImage& actual)
{
    ConfigurationImage expected;
    ApplyDefaults(expected);
    // The default SMS access code is random letters: take the window's.
    for (int i = 113; i <= 120; ++i)
        expected.MainEeprom[static_cast<std::size_t>(i)] = actual.MainEeprom[static_cast<std::size_t>(i)];
    return expected;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline ConfigurationImage Loaded(const std::filesystem::path& path)
{
    ConfigurationImage image;
    EXPECT_EQ(LoadConfigFile(image, path.string()), kConfigLoaded);
    return image;
}

inline QString Texts(const QStringList& lines)
{
    return lines.join(u"; ");
}

} // namespace tarnex::test
