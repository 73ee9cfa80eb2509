#include "sim/DemoScenario.h"

#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/Field.h"
#include "image/InputFields.h"
#include "image/KeyFields.h"
#include "sim/ControllerSim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace tarnex::sim {

namespace {

// Windows-1251 texts of the sample configuration.
constexpr char kDoor[] = "\xC4\xE2\xE5\xF0\xFC";                 // Дверь
constexpr char kWindow[] = "\xCE\xEA\xED\xEE";                   // Окно
constexpr char kMotion[] = "\xC4\xE2\xE8\xE6\xE5\xED\xE8\xE5";   // Движение
constexpr char kCellar[] = "\xCF\xEE\xE4\xE2\xE0\xEB";           // Подвал
constexpr char kOpen[] = "\xCE\xF2\xEA\xF0\xFB\xF2\xE0";         // Открыта
constexpr char kClosed[] = "\xC7\xE0\xEA\xF0\xFB\xF2\xE0";       // Закрыта
constexpr char kIvanov[] = "\xC8\xE2\xE0\xED\xEE\xE2";           // Иванов
constexpr char kPetrova[] = "\xCF\xE5\xF2\xF0\xEE\xE2\xE0";      // Петрова

constexpr const char* kSampleKeys[] = {"01A2B3C4D5E6F701", "01F0E1D2C3B4A502"};

// Input readings (raw 0-255) and how far they wander: a door and a window that are
// closed (0) or open (255), a motion sensor's analogue level, the cellar at about
// 20 degrees ((raw - 77) * 58 / 89).
struct Wander {
    int start, low, high, step;
};
constexpr Wander kWander[8] = {{0, 0, 255, 255},   {0, 0, 255, 255},   {90, 40, 220, 12}, {108, 100, 116, 1},
                               {128, 118, 138, 2}, {128, 118, 138, 2}, {60, 50, 70, 1},   {200, 190, 210, 1}};

} // namespace

ConfigurationImage DemoConfiguration()
{
    ConfigurationImage image;
    ApplyDefaults(image);

    const char* names[] = {kDoor, kWindow, kMotion, kCellar};
    for (int i = 0; i < 4; ++i)
        WriteTextField(image, input::Name(i), names[i]);
    for (int i = 0; i < 2; ++i) {
        WriteBits(image, input::Type(i), input::kTypeDigital);
        WriteTextField(image, input::ActiveText(i), kOpen);
        WriteTextField(image, input::PassiveText(i), kClosed);
    }
    WriteBits(image, input::Type(2), input::kTypeAnalogue);
    WriteBits(image, input::Type(3), input::kTypeTemperature);

    EncodeBcdDigits(image, connection::Phone(0), "+79161234567");

    const char* users[] = {kIvanov, kPetrova};
    for (int key = 0; key < 2; ++key) {
        EncodeKeyCode(image, key, kSampleKeys[key]);
        WriteTextField(image, key::User(key), users[key]);
        WriteFlag(image, key::Perimeter(key, 0), true);
    }
    return image;
}

DemoScenario::DemoScenario(ControllerSim& sim) : sim_(sim)
{
    for (int i = 0; i < 8; ++i)
        values_[i] = kWander[i].start;
}

DemoScenario::~DemoScenario()
{
    Stop();
}

void DemoScenario::Start()
{
    if (thread_.joinable())
        return;
    thread_ = std::thread([this] {
        const auto begun = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex_);
        for (long tick = 0; !stop_; ++tick) {
            lock.unlock();
            Step(tick);
            lock.lock();
            wake_.wait_until(lock, begun + std::chrono::milliseconds(kTickMs * (tick + 1)), [this] { return stop_; });
        }
    });
}

void DemoScenario::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void DemoScenario::Step(long tick)
{
    auto next = [this] {
        random_ = random_ * 1103515245u + 12345u;
        return (random_ >> 16) & 0x7FFFu;
    };
    // The modem registers during the first five seconds.
    if (tick == 0)
        sim_.Control("set network 3");
    if (tick == 50)
        sim_.Control("set network 4");

    // Every 0.7 s one reading moves; doors and windows change now and then only.
    if (tick % 7 == 0) {
        const int i = static_cast<int>(next() % 8);
        const Wander& w = kWander[i];
        int& v = values_[i];
        if (w.step == 255) {
            if (next() % 6 == 0)
                v = v == 0 ? 255 : 0;
        } else {
            v = std::clamp(v + static_cast<int>(next() % static_cast<unsigned>(2 * w.step + 1)) - w.step, w.low, w.high);
        }
        sim_.Control("set input " + std::to_string(i + 1) + " " + std::to_string(v));
    }

    // Every 20 s a key is held to the reader for 1.2 s: a new one, then one of the
    // sample keys (already in the table), in turn.
    const long phase = tick % 200;
    if (phase == 150) {
        std::string key;
        if ((tick / 200) % 2 == 0) {
            char code[17];
            std::snprintf(code, sizeof code, "01%04X%04X%04X%02X", next(), next(), next(), next() & 0xFFu);
            key = code;
        } else {
            key = kSampleKeys[(tick / 400) % 2];
        }
        sim_.Control("key " + key);
    }
    if (phase == 162)
        sim_.Control("key none");
}

} // namespace tarnex::sim
