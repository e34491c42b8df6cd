// matchsim: plays matches between two simulated clients joined by an in-memory relay, the
// AIs on both sides, and checks that both clients computed the same match.
#include "tools/matchsim/MatchSim.h"
#include "tools/matchsim/MatchSimData.h"
#include "tools/matchsim/MatchSimRates.h"
#include "tools/matchsim/MatchSimReplay.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#ifndef KV_MATCH_DATA_SOURCE
// Used only when the build names no folder of its own, and looked up relative to the folder the
// program is run from. The card folder has no such fallback here, so KV_CARD_DATA_SOURCE must
// already be defined.
#define KV_MATCH_DATA_SOURCE "data/match"
#endif

namespace
{
void print_help()
{
    // The whole text is a printf format: its two %s take the data folder, then the card folder, in
    // that order. A percent sign added to the text has to be doubled, and a new default needs its
    // argument at the matching place below.
    std::printf(
        "Usage: matchsim [--seed N] [--seeds N] [--fast] [--minutes M] [--seconds S] [--short-pauses]\n"
        "                [--final] [--ai-only]\n"
        "                [--delay F] [--jitter F] [--frame-ms MS] [--data FOLDER] [--cards FOLDER]\n"
        "                [--work FOLDER]\n"
        "                [--dump FOLDER] [--quiet] [--replay FILE] [--game-data FOLDER]\n"
        "\n"
        "Plays matches between two simulated clients of the match engine (team 0's and team 1's,\n"
        "each with its own clock, joined by an in-memory relay of the in-match messages), the sides\n"
        "set up from club records made from the card tables, a scripted user on each client\n"
        "steering its side as a person does (runs, passes, some into the space ahead of the\n"
        "receiver, shots, some wide of the posts, clearances under pressure near the own goal,\n"
        "set pieces, move cards, tackle cards on a man on the ball close by, a medic card, a\n"
        "substitution) beside the AIs. Prints per match the score, the event list (states,\n"
        "ball holders, passes, shots, tackles, duels, keeper answers, fouls, cards, substitutions;\n"
        "noted as the match goes, before it trims its history at restarts),\n"
        "what each user did, the fouls, cards, corners, throw-ins and goal kicks of the event list\n"
        "per 90 minutes of match time and both clients' state hashes at every period end and at\n"
        "the end; after the last match those rates over all matches played.\n"
        "\n"
        "  --seed S       the first match's seed (default 1)\n"
        "  --seeds N      plays N matches, with the seeds S, S+1, ..., S+N-1 (default 1)\n"
        "  --fast         runs the clocks as fast as the processor allows (else in real time)\n"
        "  --minutes M    the match's duration in game minutes (default: the data's own)\n"
        "  --seconds S    the match's duration in game seconds, for matches of a few seconds\n"
        "                 (as the real clients' match tests play them); not with --minutes\n"
        "  --short-pauses every stop of play (entering the field, kick-offs, period ends, the\n"
        "                 match's end, goals, set pieces) lasts the second or two of the real\n"
        "                 clients' match tests, in place of the simulator's own pauses\n"
        "  --final        a final: a draw goes to extra time, then to the penalty shoot-out\n"
        "                 (the data folder's finals.ini)\n"
        "  --ai-only      no scripted users: the AIs play both sides alone (the ball holder's\n"
        "                 decisions are the user's, so there is little play after the kick-off)\n"
        "  --delay F      the relay hands a client's messages to the other after F frames\n"
        "                 (default 1: before the other's next frame)\n"
        "  --jitter F     and up to F frames later still, drawn per frame from the match's seed,\n"
        "                 in the order sent (default 0)\n"
        "  --frame-ms MS  each client's frame lasts MS milliseconds of real time (default 40; a\n"
        "                 slow client's frames are long, up to the clock's largest step of 200)\n"
        "  --data FOLDER  the readable match data (default %s)\n"
        "  --cards FOLDER the card tables (default %s)\n"
        "  --work FOLDER  where the scrambled data files are written (default: a temporary folder)\n"
        "  --game-data FOLDER  reads the match data as the game does from FOLDER/Data/Game/Football/\n"
        "                 (a game folder's loose data files, a path relative to the current folder)\n"
        "                 in place of writing it from --data; not with --minutes, --seconds,\n"
        "                 --short-pauses, --final, --work\n"
        "  --dump FOLDER  writes what each checkpoint's hash took in, a line per record, to\n"
        "                 FOLDER/seed-N-client-C-K.txt (checkpoint K from 1), to compare the clients\n"
        "                 (a replay's to FOLDER/replay-K.txt)\n"
        "  --quiet        prints only the score and hashes per match (and the rates at the end)\n"
        "  --replay FILE  plays no match: replays the relay's recording of one (the local game\n"
        "                 server's --relay-record) into a match without a side of its own, set\n"
        "                 up as the game's clients set theirs up from the recording's clubs, seed\n"
        "                 and lobby rules (the cards and tactics from --cards; a recording without\n"
        "                 them: the default clubs, the seed and final given), of the minutes given,\n"
        "                 and prints its score and its hashes at the checkpoints (as client 2),\n"
        "                 to compare with the clients'\n"
        "\n"
        "Each match is played twice. A match has ended when both clients passed its last whistle\n"
        "and its state ran out, with one half-time whistle per pair of halves, no play after the\n"
        "last whistle and the score it had then. Exit code: 0 when every match ended, both clients\n"
        "agree at every checkpoint and the second play gave the same hashes; 1 on a difference or\n"
        "a match that did not end; 2 wrong command line or unreadable data.\n",
        KV_MATCH_DATA_SOURCE, KV_CARD_DATA_SOURCE);
}

// 64-bit on every platform: a Windows long cannot hold the largest seed.
bool read_number(const char* text, long long low, long long high, long long& value)
{
    // The value is written even when the text is refused, so the caller's default is lost by then.
    // That does no harm in main, which gives up with exit code 2 on a refused number.
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    // An end equal to the text means no digit was read, and anything but the closing zero there
    // means trailing characters: "12x" stops at the x and is refused. A number too large for 64
    // bits comes back as the largest one, which the upper bound turns away.
    return end && end != text && *end == 0 && value >= low && value <= high;
}

// The team is only the label printed in front of each line: 0 and 1 for the two clients of a
// played match, 2 for a replay. That lets the output of a replay be set beside that of the
// clients.
void print_view(const matchsim_view& view, int team, bool quiet)
{
    if (!quiet)
        for (const std::string& line : view.events)
            std::printf("  client %d event %s\n", team, line.c_str());
    // The hashes are printed even when quiet, padded to 16 hex digits so that lines of two clients
    // or two runs can be compared as text.
    for (const matchsim_checkpoint& c : view.checkpoints)
        std::printf("  client %d %s at %.3f hash %016" PRIx64 "\n", team, c.name.c_str(),
                    static_cast<double>(c.time), c.hash);
}

// The view's checkpoint dumps to FOLDER/<name>-K.txt (checkpoint K from 1).
bool write_dumps(const std::string& folder, const std::string& name, const matchsim_view& view)
{
    // The dump texts are filled only when the match was run with its dump option on; without it
    // the files would come out empty. The folder is not created here, so a missing one shows up as
    // a failed open.
    const auto& checkpoints = view.checkpoints;
    for (std::size_t i = 0; i < checkpoints.size(); ++i)
    {
        const std::string path = folder + "/" + name + "-" + std::to_string(i + 1) + ".txt";
        // Binary mode keeps the line ends as they are in the text, so dumps written on different
        // platforms can be compared byte by byte.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        const std::string& text = checkpoints[i].dump;
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // The close comes first in the test so that the file is closed after a short write too.
        // Its result counts because buffered text may reach the disk only then, and a full disk
        // would otherwise go unnoticed.
        if (std::fclose(file) != 0 || !written)
            return false;
    }
    return true;
}

// Names the files by seed and client, then leaves the writing to the overload above: seed 7,
// client 1, third checkpoint gives seed-7-client-1-3.txt. It stops at the first failure, leaving
// the files already written in place.
bool write_dumps(const std::string& folder, uint32_t seed, const matchsim_result& result)
{
    for (int side = 0; side < 2; ++side)
        if (!write_dumps(folder, "seed-" + std::to_string(seed) + "-client-" + std::to_string(side),
                         result.views[side]))
            return false;
    return true;
}

// Compares two plays of one match, each client with itself; whether the two clients agree with
// each other is asked of matchsim_agree instead. Times are compared exactly, without a tolerance,
// since a repeated play has to give the very same values.
bool same_hashes(const matchsim_result& a, const matchsim_result& b)
{
    for (int side = 0; side < 2; ++side)
    {
        const auto& x = a.views[side].checkpoints;
        const auto& y = b.views[side].checkpoints;
        // Has to come before the loop, which indexes both lists by the length of the first. A play
        // that reached fewer checkpoints counts as different even if the hashes it has are equal.
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].hash != y[i].hash || x[i].time != y[i].time)
                return false;
    }
    return true;
}

// Returns the exit code for main: 2 when the recording cannot be loaded, the match cannot be set
// up or the dumps cannot be written, 1 when the match did not finish, else 0.
int replay(const std::string& file, const std::string& work, const std::string& cards, uint32_t seed, bool final,
           bool quiet, const std::string& dump)
{
    std::vector<fb_recorded_message> recording;
    fb_recorded_setup setup;
    std::string error;
    if (!fb_load_relay_recording(file, setup, recording, error))
    {
        std::fprintf(stderr, "matchsim: %s\n", error.c_str());
        return 2;
    }
    matchsim_replay_options options;
    options.data_folder = work;
    options.card_folder = cards;
    // A seed in the recording wins over the one on the command line, since the recorded messages
    // belong to the match played with it. The given seed counts only for a recording without a
    // setup.
    options.seed = setup.present ? setup.seed : seed;
    options.final = final;
    options.setup = setup;
    options.dump = !dump.empty();
    const matchsim_replay_result result = matchsim_replay(options, recording);
    std::printf("replay of %s, seed %u\n", file.c_str(), options.seed);
    if (setup.present)
        std::printf("  %s v %s, lobby kind %d%s%s\n", setup.names[0].c_str(), setup.names[1].c_str(),
                    setup.lobby_kind, setup.finals ? ", final" : "", setup.competition ? ", competition" : "");
    // Checked before the view is read: with no match set up there is no score or checkpoint to
    // report.
    if (result.setup_status != 0)
    {
        std::printf("  the match could not be set up (step %d)\n", result.setup_status);
        return 2;
    }
    const matchsim_view& view = result.view;
    // The delivered count beside the recording's size shows how much of it was replayed, which
    // helps to tell a match that stopped early from a recording that ran out.
    std::printf("  score %d:%d at %.3f in %s, %zu of %zu messages\n", view.score[0], view.score[1],
                static_cast<double>(view.game_time), view.last_state.c_str(), result.delivered, recording.size());
    print_view(view, 2, quiet);
    // The plain name selects the first overload, so the files are replay-1.txt, replay-2.txt and
    // so on, with neither seed nor client in them.
    if (!dump.empty() && !write_dumps(dump, "replay", view))
    {
        std::fprintf(stderr, "matchsim: cannot write the dumps to %s\n", dump.c_str());
        return 2;
    }
    // An unfinished match with no fault text simply ran out of messages; one with a fault text
    // broke a rule about its end, and the text says which. Both give exit code 1.
    const std::string ending = result.finished            ? "finished"
                               : result.end_fault.empty() ? "did not reach its end (the recording ran out)"
                                                          : "DID NOT END: " + result.end_fault;
    std::printf("  %s\n", ending.c_str());
    return result.finished ? 0 : 1;
}
} // namespace

// Reads the arguments, settles on a data folder and fills it, then either replays one recording or
// plays the seeds in turn, and at last deletes the folder if it made up the name itself. The data
// is written once and shared by all the matches of the run.
int main(int argc, char** argv)
{
    long long seed = 1;
    long long seeds = 1;
    // Zero stands for "not given" in both durations. The smallest value accepted for either is 1,
    // so a user cannot pass a zero that would be mistaken for it.
    long long minutes = 0;
    long long seconds = 0;
    bool short_pauses = false;
    bool fast = false;
    bool quiet = false;
    bool users = true;
    bool final = false;
    long long delay = 1;
    long long jitter = 0;
    long long frame_ms = 40;
    std::string data = KV_MATCH_DATA_SOURCE;
    std::string cards = KV_CARD_DATA_SOURCE;
    std::string work;
    std::string dump;
    std::string replay_file;
    std::string game_data;
    for (int i = 1; i < argc; ++i)
    {
        // Guards each read of the next argument below. An option that needs a value but stands
        // last fails its test and falls through to the error at the end of the chain.
        const bool has_value = i + 1 < argc;
        if (std::strcmp(argv[i], "--help") == 0)
        {
            print_help();
            return 0;
        }
        // Options with a number move past their value only when read_number accepts it. With
        // "--delay 200" the range 1 to 100 refuses the number, no later branch matches "--delay",
        // and the run ends as for an unknown option.
        if (std::strcmp(argv[i], "--fast") == 0)
            fast = true;
        else if (std::strcmp(argv[i], "--quiet") == 0)
            quiet = true;
        else if (std::strcmp(argv[i], "--short-pauses") == 0)
            short_pauses = true;
        else if (std::strcmp(argv[i], "--ai-only") == 0)
            users = false;
        else if (std::strcmp(argv[i], "--final") == 0)
            final = true;
        else if (std::strcmp(argv[i], "--delay") == 0 && has_value && read_number(argv[i + 1], 1, 100, delay))
            ++i;
        else if (std::strcmp(argv[i], "--jitter") == 0 && has_value &&
                 read_number(argv[i + 1], 0, 100, jitter))
            ++i;
        else if (std::strcmp(argv[i], "--frame-ms") == 0 && has_value &&
                 read_number(argv[i + 1], 5, 500, frame_ms))
            ++i;
        else if (std::strcmp(argv[i], "--cards") == 0 && has_value)
            cards = argv[++i];
        else if (std::strcmp(argv[i], "--seed") == 0 && has_value &&
                 read_number(argv[i + 1], 0, 0xffffffffLL, seed))
            ++i;
        else if (std::strcmp(argv[i], "--seeds") == 0 && has_value &&
                 read_number(argv[i + 1], 1, 100000, seeds))
            ++i;
        else if (std::strcmp(argv[i], "--minutes") == 0 && has_value &&
                 read_number(argv[i + 1], 1, 120, minutes))
            ++i;
        else if (std::strcmp(argv[i], "--seconds") == 0 && has_value &&
                 read_number(argv[i + 1], 1, 7200, seconds))
            ++i;
        else if (std::strcmp(argv[i], "--data") == 0 && has_value)
            data = argv[++i];
        else if (std::strcmp(argv[i], "--work") == 0 && has_value)
            work = argv[++i];
        else if (std::strcmp(argv[i], "--dump") == 0 && has_value)
            dump = argv[++i];
        else if (std::strcmp(argv[i], "--replay") == 0 && has_value)
            replay_file = argv[++i];
        else if (std::strcmp(argv[i], "--game-data") == 0 && has_value)
            game_data = argv[++i];
        else
        {
            std::fprintf(stderr, "matchsim: unknown or incomplete argument %s\n", argv[i]);
            print_help();
            return 2;
        }
    }
    // These options change the data while it is being written, and game data is read without being
    // written. They are refused rather than silently ignored.
    if (!game_data.empty() && (minutes > 0 || seconds > 0 || short_pauses || final || !work.empty()))
    {
        std::fprintf(stderr, "matchsim: --game-data takes its data as it is: no --minutes, --seconds, "
                             "--short-pauses, --final or --work\n");
        return 2;
    }
    if (minutes > 0 && seconds > 0)
    {
        std::fprintf(stderr, "matchsim: --minutes or --seconds, not both\n");
        return 2;
    }
    // Decided before work is filled in below, because it also rules the deletion at the end: a
    // folder given with --work or --game-data must never be removed.
    const bool own_work = work.empty() && game_data.empty();
    if (own_work)
    {
        // A folder of this run's own under the temporary folder, named relative to the current
        // one: the data lookup reads base folders as relative paths. Where there is no
        // relative path (on Windows, another drive), a folder of its own in the current one:
        // simulators running side by side must not share, nor delete, each other's data.
        namespace fs = std::filesystem;
        // Passing an error code makes the filesystem calls report failure through it in place of
        // throwing, so a missing temporary folder leads to the fallback below and does not end the
        // program.
        std::error_code failed;
        // The tick count of the steady clock tells this run's folder from those of others, for
        // example matchsim-123456789.
        const std::string name =
            "matchsim-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        const fs::path folder = fs::temp_directory_path(failed) / name;
        if (!failed)
            work = fs::relative(folder, failed).string();
        // An empty path counts as a failure too: it is what fs::relative gives when no relative
        // path exists, without necessarily setting the error code.
        if (failed || work.empty())
            work = name;
    }
    std::string error;
    // Game data is used where it lies and nothing is written. Otherwise the duration is handed on
    // in seconds: --minutes 5 gives 300, --seconds 20 gives 20, and with neither a 0 is passed,
    // for which the data keeps its own duration.
    if (!game_data.empty())
        work = game_data;
    else if (!matchsim_write_data(data, work, static_cast<float>(minutes > 0 ? minutes * 60 : seconds), final, error,
                                  short_pauses))
    {
        std::fprintf(stderr, "matchsim: %s\n", error.c_str());
        return 2;
    }
    int status = 0;
    // A replay takes the place of the matches: the loop below tests the same file name and then
    // does not run a single time, so the status set here stands.
    if (!replay_file.empty())
        status = replay(replay_file, work, cards, static_cast<uint32_t>(seed), final, quiet, dump);
    matchsim_event_counts totals;
    long long played = 0;
    // From here on a failure leaves the loop with break, not return, so that the folder made for
    // this run is still deleted below.
    for (long long n = 0; n < seeds && replay_file.empty(); ++n)
    {
        matchsim_options options;
        options.data_folder = work;
        // The sum is made in 64 bits and then cut to 32, so seeds past the largest one start again
        // at 0: --seed 4294967295 --seeds 2 plays 4294967295 and 0.
        options.seed = static_cast<uint32_t>(seed + n);
        options.fast = fast;
        options.users = users;
        options.dump = !dump.empty();
        options.card_folder = cards;
        options.final = final;
        options.delay_frames = static_cast<int>(delay);
        options.jitter_frames = static_cast<int>(jitter);
        options.frame_step = static_cast<float>(frame_ms) / 1000.0f; // 40: exactly the default
        const matchsim_result first = matchsim_play(options);
        std::printf("match seed %u\n", options.seed);
        // The other seeds use the same data and cards, so the run stops here and does not try
        // them.
        if (first.setup_status != 0)
        {
            std::printf("  the clients could not be set up (step %d)\n", first.setup_status);
            status = 2;
            break;
        }
        for (int side = 0; side < 2; ++side)
        {
            const matchsim_view& view = first.views[side];
            std::printf("  client %d score %d:%d at %.3f in %s\n", side, view.score[0], view.score[1],
                        static_cast<double>(view.game_time), view.last_state.c_str());
        }
        for (int side = 0; side < 2 && users; ++side)
        {
            const matchsim_user_counts& u = first.views[side].user;
            std::printf(
                "  client %d user: %d runs, %d passes, %d shots, %d clearances, %d set pieces, %d move cards "
                "(%d tackles), %d coach cards, %d medic cards, %d substitutions\n",
                side, u.runs, u.passes, u.shots, u.clearances, u.set_pieces, u.move_cards, u.tackle_cards,
                u.coach_cards, u.medic_cards, u.substitutions);
        }
        // Team 0's client's list; the clients' lists agree where their hashes do.
        const matchsim_event_counts counts =
            matchsim_count_events(first.views[0].events, first.views[0].match_minutes);
        // Added before the checks below, so a match whose clients differ still counts in the rates
        // of the whole run.
        totals += counts;
        if (!quiet)
            std::printf("  per 90 minutes: %s\n", matchsim_rates_text(counts).c_str());
        print_view(first.views[0], 0, quiet);
        print_view(first.views[1], 1, quiet);
        // Only the first play is dumped. The second would have the same file names and is needed
        // for its hashes alone.
        if (!dump.empty() && !write_dumps(dump, options.seed, first))
        {
            std::fprintf(stderr, "matchsim: cannot write the dumps to %s\n", dump.c_str());
            status = 2;
            break;
        }
        std::string difference;
        const bool agree = matchsim_agree(first, difference);
        // The very same options, seed included, so that even the jitter drawn from the seed
        // repeats. A difference then points to something outside the options reaching the match,
        // such as real time or leftover state.
        const matchsim_result second = matchsim_play(options);
        const bool repeated = same_hashes(first, second);
        const std::string ending = first.finished            ? "finished"
                                   : first.end_fault.empty() ? "did not reach its end"
                                                             : "DID NOT END: " + first.end_fault;
        // The joined difference text is a temporary that lives until the end of this statement,
        // long enough for printf to read it. Moving its c_str() into a variable beforehand would
        // leave a dangling pointer.
        std::printf("  %s, %s, %s (%ld frames)\n", ending.c_str(),
                    agree ? "clients agree" : ("CLIENTS DIFFER: " + difference).c_str(),
                    repeated ? "second play gives the same hashes" : "SECOND PLAY DIFFERS", first.frames);
        // One bad match marks the whole run, and a later good one does not set the status back to
        // 0. The remaining seeds are still played, so a single run shows every seed that fails.
        if (!first.finished || !agree || !repeated)
            status = 1;
        ++played;
    }
    // Stays silent after a replay and when the first match already broke off, as there are no
    // completed matches to give rates for.
    if (played > 0)
        std::printf("per 90 minutes over %lld matches (%.0f minutes): %s\n", played,
                    static_cast<double>(totals.minutes), matchsim_rates_text(totals).c_str());
    if (own_work)
    {
        // A folder that cannot be deleted neither throws nor changes the exit code, which speaks
        // only of the matches and their data.
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
    }
    return status;
}
