/*
 * Keeps play statistics in the store and turns them into text. During a run, the Records functions
 * add kills and purchases to lifetime totals, and kills also to a counter array for the run.
 * RunRecords clears that array on creation and, once the game-over screen is active, adds the run
 * to the totals, updates the records and writes its summary. TitleRecords only reads the store,
 * for the short line on the title and the full statistics panel.
 */
#include "game/player/records.hpp"

#include <algorithm>
#include <cmath>

#include "game/economy/score_in_game.hpp"
#include "game/economy/score_in_wasted.hpp"
#include "game/progress/stored_progress.hpp"
#include "game/scene_names.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine.hpp"

namespace hg::game {

namespace {

void addTo(Store& store, const std::string& key, int amount) {
    storeInt(store, key, loadInt(store, key, 0) + amount);
}

// A name list shorter than the kinds or weapons is allowed: the entries beyond its end show their
// tag instead.
std::string nameOf(const std::vector<std::string>& names, std::size_t i, std::string_view fallback) {
    return i < names.size() ? names[i] : std::string(fallback);
}

// Seconds are left out once there is a full hour: 3725 gives "1 h 2 min", while 125 gives "2 min 5
// s".
std::string duration(long long seconds) {
    const long long h = seconds / 3600;
    const long long m = seconds / 60 % 60;
    const long long s = seconds % 60;
    if (h > 0) return std::to_string(h) + " h " + std::to_string(m) + " min";
    return std::to_string(m) + " min " + std::to_string(s) + " s";
}

}  // namespace

// These three build the keys under which counts are saved. Changing a prefix or a tag makes the
// old counts unreachable, and they read as 0.
std::string killsKey(std::string_view tag) { return "StatKills" + std::string(tag); }
std::string runRecordKey(std::string_view tag) { return "RecordRunKills" + std::string(tag); }
std::string weaponKey(std::string_view weapon) { return "StatWeapon" + std::string(weapon); }

std::string groupedNumber(long long n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // the 2 and one before the 5. The i > 0 test keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Relies on the order of kRecordKinds: everything from kFirstBossKind to the end is a boss.
int bossesBeaten(const Store& store) {
    int n = 0;
    for (std::size_t i = kFirstBossKind; i < kRecordKinds.size(); ++i) n += loadInt(store, killsKey(kRecordKinds[i]), 0);
    return n;
}

int totalKills(const Store& store) {
    int n = 0;
    for (std::string_view kind : kRecordKinds) n += loadInt(store, killsKey(kind), 0);
    return n;
}

// Tags outside kRecordKinds are ignored. A known one counts twice, in the run's array at the
// position of its kind and in the stored lifetime total.
void Records::killed(Engine& engine, std::string_view tag) {
    const auto at = std::find(kRecordKinds.begin(), kRecordKinds.end(), tag);
    if (at == kRecordKinds.end()) return;
    ++runKills[static_cast<std::size_t>(at - kRecordKinds.begin())];
    addTo(engine.store(), killsKey(tag), 1);
}

void Records::weaponBought(Engine& engine, std::string_view weapon) { addTo(engine.store(), weaponKey(weapon), 1); }

void Records::upgradeBought(Engine& engine) { addTo(engine.store(), "StatUpgrades", 1); }

void RunRecords::describe(Describe<RunRecords>& d) {
    d.FIELD(GameOver).FIELD(Text).FIELD(KindNames).FIELD(nearShare);
}

void RunRecords::onCreate() {
    // The counters belong to Records and not to this object, so they would carry over into the
    // next run if they were not cleared here.
    Records::runKills.fill(0);
    if (GameObject* text = scene().get(Text); text && text->ui) text->ui->text = "";
}

void RunRecords::onFrame(float) {
    const GameObject* screen = scene().get(GameOver);
    // ended_ makes this happen once per object. Without it, every frame on the game-over screen
    // would add another run and its seconds to the totals.
    if (ended_ || !screen || !screen->activeInHierarchy()) return;
    ended_ = true;
    runEnded();
}

void RunRecords::runEnded() {
    Store& store = engine().store();
    addTo(store, "StatRuns", 1);
    const int seconds = static_cast<int>(std::lround(engine().gameTime()));
    addTo(store, "StatSecondsPlayed", seconds);
    if (seconds > loadInt(store, "StatBestRunSeconds", 0)) storeInt(store, "StatBestRunSeconds", seconds);

    std::vector<std::string> lines;
    // The best as it stood when this run began: the game over has raised it already.
    const GameObject* manager = scene().find(named::GameManagerScore);
    const ScoreInWasted* wasted = manager ? manager->get<ScoreInWasted>() : nullptr;
    const int score = ScoreInGame::scoreInWasted;
    // With a best of 1000 and nearShare at 0.1, a score of 920 is 80 short and gets the line; 880
    // is 120 short and does not. A best of 0 gives no line, and neither does a score that equals
    // or beats the best.
    if (wasted && wasted->newHughScore > 0 && score < wasted->newHughScore &&
        static_cast<float>(wasted->newHughScore - score) <= nearShare * static_cast<float>(wasted->newHughScore))
        lines.push_back("So close: " + groupedNumber(wasted->newHughScore - score) + " short of your best!");

    std::vector<std::string> records;
    for (std::size_t i = 0; i < kRecordKinds.size(); ++i) {
        const int kills = Records::runKills[i];
        const std::string key = runRecordKey(kRecordKinds[i]);
        // Equalling the record is not enough, and a kind with no kills never passes, since a
        // missing record reads as 0.
        if (kills <= loadInt(store, key, 0)) continue;
        // A first kill of a kind is a record too, but only a boss's is worth a line.
        const bool first = !store.hasKey(key);
        // Must come after the hasKey test above, because storing creates the key and every record
        // would then look like a repeat.
        storeInt(store, key, kills);
        if (!first || i >= kFirstBossKind) records.push_back(std::to_string(kills) + " " + nameOf(KindNames, i, kRecordKinds[i]));
    }
    if (!records.empty()) {
        std::string line = "Run record: ";
        // Names at most three records, in the order of kRecordKinds, though all of them have been
        // stored by now.
        for (std::size_t i = 0; i < records.size() && i < 3; ++i) line += (i ? ", " : "") + records[i];
        lines.push_back(line);
    }
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    if (GameObject* t = scene().get(Text); t && t->ui) t->ui->text = text;
}

void TitleRecords::describe(Describe<TitleRecords>& d) {
    d.FIELD(Glance)
        .FIELD(Statistics)
        .FIELD(StatisticsText)
        .FIELD(KindNames)
        .FIELD(WeaponNames)
        .HANDLER(OpenStatistics)
        .HANDLER(CloseStatistics);
}

void TitleRecords::onFirstFrame() {
    if (GameObject* s = scene().get(Statistics)) s->setActive(false);
    GameObject* glance = scene().get(Glance);
    if (!glance || !glance->ui) return;
    const Store& store = engine().store();
    const bool played = loadInt(store, "StatRuns", 0) > 0;
    // The line stays hidden until one run has been counted, so a new player does not see a row of
    // zeros.
    glance->setActive(played);
    glance->ui->text = "BEST " + groupedNumber(loadInt(store, "SaveHighScoreInWasted", 0)) + "   BOSSES " +
                       groupedNumber(bossesBeaten(store)) + "   KILLS " + groupedNumber(totalKills(store));
}

// Builds the whole text from the store at each opening, then shows the panel once the text is in
// place.
void TitleRecords::OpenStatistics() {
    const Store& store = engine().store();
    std::string t;
    const auto line = [&](const std::string& label, const std::string& value) { t += label + ": " + value + "\n"; };
    line("Runs", groupedNumber(loadInt(store, "StatRuns", 0)));
    line("Time played", duration(loadInt(store, "StatSecondsPlayed", 0)));
    line("Best score", groupedNumber(loadInt(store, "SaveHighScoreInWasted", 0)));
    line("Longest run", duration(loadInt(store, "StatBestRunSeconds", 0)));
    line("Upgrades bought", groupedNumber(loadInt(store, "StatUpgrades", 0)));
    int favourite = -1;
    int most = 0;
    // Only a strictly higher count takes the lead, so a tie goes to the earlier weapon: counts of
    // 2, 5 and 5 pick the second. With no purchases, favourite stays -1 and the line says "none
    // yet".
    for (std::size_t i = 0; i < kRecordWeapons.size(); ++i)
        if (const int n = loadInt(store, weaponKey(kRecordWeapons[i]), 0); n > most) {
            most = n;
            favourite = static_cast<int>(i);
        }
    line("Favourite weapon", favourite < 0 ? std::string("none yet")
                                           : nameOf(WeaponNames, static_cast<std::size_t>(favourite), kRecordWeapons[static_cast<std::size_t>(favourite)]) +
                                                 " (" + groupedNumber(most) + ")");
    t += "\nKills: " + groupedNumber(totalKills(store)) + "\n";
    for (std::size_t i = 0; i < kRecordKinds.size(); ++i) {
        // Puts the boss heading between the ordinary kinds and the first boss.
        if (i == kFirstBossKind) t += "\nBosses beaten: " + groupedNumber(bossesBeaten(store)) + "\n";
        t += nameOf(KindNames, i, kRecordKinds[i]) + ": " + groupedNumber(loadInt(store, killsKey(kRecordKinds[i]), 0)) +
             " (best run " + groupedNumber(loadInt(store, runRecordKey(kRecordKinds[i]), 0)) + ")\n";
    }
    // Each entry ends with a newline, so the last one is cut off.
    if (!t.empty()) t.pop_back();
    if (GameObject* text = scene().get(StatisticsText); text && text->ui) text->ui->text = t;
    if (GameObject* s = scene().get(Statistics)) s->setActive(true);
}

void TitleRecords::CloseStatistics() {
    if (GameObject* s = scene().get(Statistics)) s->setActive(false);
}

}  // namespace hg::game
