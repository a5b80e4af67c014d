#pragma once

#include "app/ScriptHost.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace korvel {

// Runs a play script: one command a line, blank lines and lines starting with
// '#' skipped. Commands:
//   wait SECONDS              run frames for that much game time
//   wait-replies [SECONDS]    hold the game's time until every request sent has
//                             had its reply handled (real seconds, 10 unless told)
//   wait-settled TARGET [SECONDS]  run frames until the target is shown, no scene
//                             change is under way and no action moves it or a
//                             node above it (game seconds, 10 unless told)
//   tap TARGET                press and release at the centre of the target's
//                             world rectangle, through the normal touch dispatch
//   down X Y | move X Y | up X Y   the finger at a frame pixel (top-left origin)
//   down TARGET | move TARGET | up TARGET   the finger at the centre of a shown target
//   up                        the finger lifted where it is
//   type TEXT                 type into the edit box being edited ("..." keeps spaces)
//   key NAME                  Backspace or Enter
//   screenshot FILE           the last frame as PNG
//   dump FILE                 the running scene's tree as JSON
//   expect TARGET             the target exists and is shown
//   expect-text TARGET TEXT   the target shows exactly TEXT
//   quit                      end the program here
// TARGET is what NodeFinder reads. The whole script is checked before the first
// command runs; the first failing command ends the run.
class ScriptRunner {
public:
    struct Outcome {
        bool ok { true };
        // The script said quit (or the window was closed).
        bool quit { false };
        int line { 0 };
        // "FILE:LINE: COMMAND: REASON" on failure.
        std::string message;
        // "FILE:LINE: COMMAND" of the first command not run because the host
        // ended the run (a time limit, a closed window); empty otherwise.
        std::string unreached;
    };

    explicit ScriptRunner(ScriptHost& host) : m_host(host) { }

    Outcome runFile(const std::string& path);
    Outcome run(const std::string& text, const std::string& sourceName);

private:
    struct Command;
    using Handler = bool (ScriptRunner::*)(const Command&, std::string&);
    struct Command {
        int line { 0 };
        std::string source;
        Handler handler { nullptr };
        std::vector<std::string> arguments;
        double x { 0 };
        double y { 0 };
        bool whereTheFingerIs { false };
    };

    struct CommandSpec;
    static const std::vector<CommandSpec>& commandTable();
    static const CommandSpec* findCommand(const std::string& name);
    // "wait, tap, ..., quit": the table's names, for the unknown-command message.
    static std::string commandNames();
    bool parseLine(const std::string& text, Command& command, std::string& error) const;
    void frames(long long count);
    bool queueTouch(int phase, eng::Vec2 windowPoint);
    bool finger(int phase, const Command& command, std::string& error);
    static eng::Node* findTarget(const std::string& target, std::string& error);
    // The centre of the target's world rectangle; nothing (and why) unless it is shown.
    static std::optional<eng::Vec2> shownCentre(const std::string& target, std::string& error);

    bool waitFor(const Command& command, std::string& error);
    bool waitReplies(const Command& command, std::string& error);
    bool waitSettled(const Command& command, std::string& error);
    // Whether the target stands where a touch would find it; why not otherwise.
    static bool isSettled(const std::string& target, std::string& why);
    bool tap(const Command& command, std::string& error);
    bool fingerDown(const Command& command, std::string& error);
    bool fingerMove(const Command& command, std::string& error);
    bool fingerUp(const Command& command, std::string& error);
    bool type(const Command& command, std::string& error);
    bool key(const Command& command, std::string& error);
    bool screenshot(const Command& command, std::string& error);
    bool dump(const Command& command, std::string& error);
    bool expect(const Command& command, std::string& error);
    bool expectText(const Command& command, std::string& error);
    bool quit(const Command& command, std::string& error);

    ScriptHost& m_host;
    bool m_quit { false };
    bool m_fingerDown { false };
    // Where the last touch went, in the touch dispatch's coordinates.
    eng::Vec2 m_fingerAt;
};

} // namespace korvel
