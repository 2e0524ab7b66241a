/*
 * Builds the JSON tree of one player's session. Races and totals keep the order of the report's
 * lists, and a race without rows still gives an entry with an empty `rows` array.
 */
#include "app/online_report.hpp"

#include <nlohmann/json.hpp>

namespace tarmac::app {

const char* sessionEndName(SessionEnd end) {
    switch (end) {
        case SessionEnd::RacesDone: return "races done";
        case SessionEnd::BackInLobby: return "back in lobby";
        case SessionEnd::TimedOut: return "timed out";
        case SessionEnd::Failed: return "failed";
    }
    // Reached only by a value that is none of the enumerators, as each of those returns above.
    return "failed";
}

nlohmann::json onlineJson(const OnlineReport& report) {
    nlohmann::json races = nlohmann::json::array();
    for (const OnlineRace& race : report.races) {
        nlohmann::json rows = nlohmann::json::array();
        for (const OnlineRow& row : race.rows)
            rows.push_back({{"rank", row.rank}, {"name", row.name}, {"time", row.time}, {"points", row.points}});
        races.push_back({{"track", race.track}, {"rows", rows}});
    }
    nlohmann::json totals = nlohmann::json::array();
    for (const OnlineTotal& total : report.totals) totals.push_back({{"name", total.name}, {"points", total.points}});
    nlohmann::json session = {{"ended", sessionEndName(report.end)}, {"scene", report.scene}};
    // An unknown ready flag is written as null, so the key is there in each report; `problem`, by
    // contrast, is left out when there is none.
    session["IsPlayerReady"] = report.ready ? nlohmann::json(*report.ready) : nlohmann::json(nullptr);
    if (!report.problem.empty()) session["problem"] = report.problem;
    return {{"nickname", report.nickname}, {"races", races}, {"totals", totals}, {"session", session}};
}

}  // namespace tarmac::app
