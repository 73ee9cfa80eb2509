// The transfer job with a site's keeper, against tarnex-sim: the question about another
// site's controller is asked on the window's thread while the job waits, and an answer
// that comes after the job was stopped (the window leaving meanwhile) writes nothing.
#include "link/ui/FormReadWriteAtion.h"
#include "link/ui/ReadData.h"

#include "support/OpenPort.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace tarnex::linkui {
namespace {

// Every controller belongs to the site "Банк"; nothing is kept.
class OtherSitesKeeper : public TransferKeeping {
public:
    ControllerCheck CheckController(const std::string&) override
    {
        ControllerCheck check;
        check.match = ControllerMatch::OtherSite;
        check.imei = "861234567890123";
        check.site = "Аптека";
        check.otherSite = "Банк";
        return check;
    }
    std::string Keep(const std::vector<KeptImage>&, const JournalEntry&) override { return {}; }
};

struct JobRun {
    bool succeeded = false;
    bool askedOnWindowThread = false;
};

// F5 with the keeper; `answer` is the operator's, given with the job at hand.
JobRun Program(SerialLine& port, const std::function<bool(TReadData&)>& answer)
{
    QWidget window;
    ConfigurationImage image;
    ApplyDefaults(image);
    LineOwner line(port);
    OtherSitesKeeper keeper;
    TFormReadWriteAtion dialog(&window);
    TReadData job(tmProgram, image, &dialog, &window);
    JobRun run;
    const auto windowThread = std::this_thread::get_id();
    job.SetSiteKeeping(&keeper, [&](const ControllerCheck& check) {
        run.askedOnWindowThread = std::this_thread::get_id() == windowThread && check.otherSite == "Банк";
        return answer(job);
    });
    // "Закрыть" pressed once the transfer has ended.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &dialog, [&dialog] {
        if (dialog.isVisible() && dialog.Button1->isEnabled())
            dialog.Button1->click();
    });
    closer.start(5);
    std::future<bool> done = line.Submit(job);
    dialog.exec();
    job.Stop();
    done.wait();
    run.succeeded = job.Succeeded();
    return run;
}

TEST(SiteKeepingJobTest, AYesThatComesAfterTheJobWasStoppedWritesNothing)
{
    test::SimPort sim({"--fast", "--quiet"});
    const JobRun run = Program(sim.port, [](TReadData& job) {
        job.Stop(); // the window is going while the question is open
        return true;
    });
    EXPECT_TRUE(run.askedOnWindowThread);
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(sim.sim.count("write"), 0);
    EXPECT_EQ(sim.sim.count("end"), 0);
}

TEST(SiteKeepingJobTest, AYesInTimeProgramsAnotherSitesController)
{
    test::SimPort sim({"--fast", "--quiet"});
    const JobRun run = Program(sim.port, [](TReadData&) { return true; });
    EXPECT_TRUE(run.askedOnWindowThread);
    EXPECT_TRUE(run.succeeded);
    EXPECT_GT(sim.sim.count("write"), 0);
}

} // namespace
} // namespace tarnex::linkui
