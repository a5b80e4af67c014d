/*
 * Runs a play script in two passes: the text is first parsed into commands, then their handlers
 * are called in order until one fails or the run is ended. A single table ties each command word
 * to the form of its arguments and to its handler, and both parsing and the error texts draw on
 * it. Targets are checked for syntax while parsing but looked up only when their command runs,
 * since earlier commands may change the scene. Handlers reach frames, keyboard and screenshots
 * through the host, and touches and the tree through the director. The finger's state carries over
 * from one command to the next.
 */
#include "app/ScriptRunner.h"

#include "app/NodeFinder.h"
#include "app/NodeInfo.h"
#include "app/SceneDump.h"
#include "engine/scene/Director.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace korvel {

namespace {

// The forms the rest of a line can take; parseLine has one case for each, and the form decides
// which Command fields a handler can rely on.
enum class Arguments {
    None,
    Seconds,
    OptionalSeconds,
    PointOrTarget,
    PointTargetOrNone,
    Target,
    TargetOptionalSeconds,
    Text,
    TargetText,
    Word,
};

// How long wait-replies waits for the server, and wait-settled for the game, unless told.
constexpr double kRepliesSeconds = 10;
constexpr double kSettleSeconds = 10;
// The script's finger is the mouse's: one touch id.
constexpr int kScriptTouchId = 0;
// Passed on as a plain int; queueTouch treats a value other than kBegan and kMoved as the end of
// the touch.
enum TouchPhase { kBegan, kMoved, kEnded };

// The carriage return counts as blank because scripts are read in binary mode, so a file with CRLF
// line ends leaves one at the end of each line.
std::string trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// The whole text must be one finite number: "1.5" passes, while "1.5s", "+1", "inf" and the empty
// text do not. from_chars ignores the locale, so the decimal sign is a point on every machine.
bool parseNumber(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    return !text.empty() && parsed.ec == std::errc() && parsed.ptr == end && std::isfinite(value);
}

// "..." with \" and \\ escapes becomes its content; anything else stays as it is.
bool unquote(const std::string& text, std::string& value)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        value = text;
        return true;
    }
    value.clear();
    // The loop leaves out the outer quotes. A backslash is dropped and the character after it
    // taken as it is, so "say \"hi\"" gives say "hi", and \n gives a plain n, not a line break. A
    // bare quote inside is refused.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && i + 2 < text.size())
            ++i;
        else if (text[i] == '"')
            return false;
        value += text[i];
    }
    return true;
}

// Where the target ends: the first blank outside quotes.
std::size_t targetEnd(const std::string& text)
{
    // For text:"Play now" 3 the blank inside the quotes is passed over and the result is 15, the
    // blank before the 3. With an unclosed quote the target runs to the end of the text.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && quoted)
            ++i;
        else if (text[i] == '"')
            quoted = !quoted;
        else if (!quoted && (text[i] == ' ' || text[i] == '\t'))
            return i;
    }
    return text.size();
}

} // namespace

// One row of the command table, defined here so that the argument forms stay private to this
// source.
struct ScriptRunner::CommandSpec {
    const char* name;
    Arguments arguments;
    Handler handler;
};

const std::vector<ScriptRunner::CommandSpec>& ScriptRunner::commandTable()
{
    // Built on the first call and shared afterwards. A new command needs a row here and a handler
    // whose needs match its argument form; the order of rows is the order in which names appear in
    // the unknown-command error.
    static const std::vector<CommandSpec> kCommands = {
        { "wait", Arguments::Seconds, &ScriptRunner::waitFor },
        { "wait-replies", Arguments::OptionalSeconds, &ScriptRunner::waitReplies },
        { "wait-settled", Arguments::TargetOptionalSeconds, &ScriptRunner::waitSettled },
        { "tap", Arguments::Target, &ScriptRunner::tap },
        { "down", Arguments::PointOrTarget, &ScriptRunner::fingerDown },
        { "move", Arguments::PointOrTarget, &ScriptRunner::fingerMove },
        { "up", Arguments::PointTargetOrNone, &ScriptRunner::fingerUp },
        { "type", Arguments::Text, &ScriptRunner::type },
        { "key", Arguments::Word, &ScriptRunner::key },
        { "screenshot", Arguments::Word, &ScriptRunner::screenshot },
        { "dump", Arguments::Word, &ScriptRunner::dump },
        { "expect", Arguments::Target, &ScriptRunner::expect },
        { "expect-text", Arguments::TargetText, &ScriptRunner::expectText },
        { "quit", Arguments::None, &ScriptRunner::quit },
    };
    return kCommands;
}

// Matches the whole word, case included, so "Tap" is unknown; null tells parseLine to report the
// error.
const ScriptRunner::CommandSpec* ScriptRunner::findCommand(const std::string& name)
{
    for (const CommandSpec& spec : commandTable())
        if (name == spec.name)
            return &spec;
    return nullptr;
}

std::string ScriptRunner::commandNames()
{
    std::string names;
    for (const CommandSpec& spec : commandTable())
        names += (names.empty() ? "" : ", ") + std::string(spec.name);
    return names;
}

ScriptRunner::Outcome ScriptRunner::runFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Outcome outcome;
        outcome.ok = false;
        outcome.message = path + ": cannot read the script";
        return outcome;
    }
    // The file is read whole before anything runs, so changing it during a run has no effect on
    // that run.
    std::ostringstream text;
    text << in.rdbuf();
    return run(text.str(), path);
}

ScriptRunner::Outcome ScriptRunner::run(const std::string& text, const std::string& sourceName)
{
    Outcome outcome;
    // Fills the shared outcome and returns a copy of it, giving messages such as "play.txt:3: tap
    // name:OK: reason".
    const auto fail = [&](int line, const std::string& source, const std::string& reason) {
        outcome.ok = false;
        outcome.line = line;
        outcome.message = sourceName + ":" + std::to_string(line) + ": " + source + ": " + reason;
        return outcome;
    };
    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string raw;
    // Parsing everything first means a mistake on the last line fails the script before a single
    // frame runs. Blank and comment lines are skipped but still counted, so reported numbers match
    // the file.
    for (int number = 1; std::getline(lines, raw); ++number) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        Command command;
        command.line = number;
        command.source = line;
        std::string error;
        if (!parseLine(line, command, error))
            return fail(number, line, error);
        commands.push_back(std::move(command));
    }
    // Clears a quit left by an earlier run of the same runner. The finger's state is not reset
    // here.
    m_quit = false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& command = commands[i];
        std::string error;
        if (!(this->*command.handler)(command, error))
            return fail(command.line, command.source, error);
        // Checked after each successful command, because handlers cut short by a closing window
        // still return true. `unreached` is filled only when the host ended the run with commands
        // left; a script's own quit leaves it empty.
        if (m_quit || m_host.isQuitRequested()) {
            outcome.quit = true;
            if (!m_quit && i + 1 < commands.size())
                outcome.unreached = sourceName + ":" + std::to_string(commands[i + 1].line) + ": "
                    + commands[i + 1].source;
            break;
        }
    }
    return outcome;
}

bool ScriptRunner::parseLine(const std::string& text, Command& command, std::string& error) const
{
    const auto blank = text.find_first_of(" \t");
    const std::string name = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : trim(text.substr(blank));
    const CommandSpec* spec = findCommand(name);
    if (!spec) {
        error = "unknown command '" + name + "' (" + commandNames() + ")";
        return false;
    }
    command.handler = spec->handler;
    // Parsed only to catch syntax errors early; the steps are then dropped and the target's text
    // is stored for the lookup at run time.
    std::vector<NodeFinder::Step> steps;
    std::string value;
    switch (spec->arguments) {
    case Arguments::None:
        if (!rest.empty())
            error = "takes nothing after the command";
        break;
    // A missing value takes the default; a given one falls through to the same check as a required
    // number of seconds.
    case Arguments::OptionalSeconds:
        if (rest.empty()) {
            command.x = kRepliesSeconds;
            break;
        }
        [[fallthrough]];
    case Arguments::Seconds:
        if (!parseNumber(rest, command.x) || command.x < 0)
            error = "expected a number of seconds of at least 0";
        break;
    case Arguments::PointTargetOrNone:
    case Arguments::PointOrTarget: {
        // Nothing: where the finger is, which outlives a target that went with its scene.
        if (rest.empty() && spec->arguments == Arguments::PointTargetOrNone) {
            command.whereTheFingerIs = true;
            break;
        }
        // A point needs two complete numbers: "100 200" gives x 100 and y 200. Anything else is
        // tried as a target. `arguments` stays empty for a point, which is how finger() tells the
        // two apart.
        const auto space = rest.find_first_of(" \t");
        if (space != std::string::npos && parseNumber(rest.substr(0, space), command.x)
            && parseNumber(trim(rest.substr(space)), command.y))
            break;
        // A target instead of a point: its centre, found when the command runs.
        std::string targetError;
        if (NodeFinder::parse(rest, steps, targetError))
            command.arguments = { rest };
        else
            error = "expected X Y in frame pixels or a target (" + targetError + ")";
        break;
    }
    case Arguments::Target:
        if (NodeFinder::parse(rest, steps, error))
            command.arguments = { rest };
        break;
    case Arguments::TargetOptionalSeconds: {
        // The target is cut off before it is parsed, so the seconds after it do not become part of
        // its last step.
        const std::size_t end = targetEnd(rest);
        const std::string target = rest.substr(0, end);
        const std::string seconds = trim(rest.substr(end));
        if (!NodeFinder::parse(target, steps, error))
            break;
        command.arguments = { target };
        command.x = kSettleSeconds;
        // The default is already in place, and parseNumber overwrites it only when the text after
        // the target is a number.
        if (!seconds.empty() && (!parseNumber(seconds, command.x) || command.x < 0))
            error = "expected a number of seconds of at least 0 after the target";
        break;
    }
    case Arguments::TargetText: {
        const std::size_t end = targetEnd(rest);
        const std::string target = rest.substr(0, end);
        if (!NodeFinder::parse(target, steps, error))
            break;
        // With nothing after the target the expected text is empty, so the command then passes
        // only if the target shows an empty text.
        if (!unquote(trim(rest.substr(end)), value))
            error = "the expected text has a stray quote";
        command.arguments = { target, value };
        break;
    }
    case Arguments::Text:
        if (!unquote(rest, value))
            error = "the text has a stray quote";
        command.arguments = { value };
        break;
    // The rest of the line is kept as one value, so a file path may contain blanks; quotes are not
    // removed.
    case Arguments::Word:
        if (rest.empty())
            error = "needs a value";
        command.arguments = { rest };
        break;
    }
    return error.empty();
}

// Stops early once the host asks to quit, so a long wait ends with the window. A count of zero
// runs nothing.
void ScriptRunner::frames(long long count)
{
    for (long long i = 0; i < count && !m_host.isQuitRequested(); ++i)
        m_host.runFrame();
}

// Runs one frame after handing over the touch, so a press and its release fall in different
// frames. The finger's state is stored before that frame. The result is true in every case, which
// lets tap chain its calls with &&.
bool ScriptRunner::queueTouch(int phase, eng::Vec2 point)
{
    auto& touches = eng::Director::getInstance().getTouchDispatcher();
    if (phase == kBegan)
        touches.touchBegan(kScriptTouchId, point);
    else if (phase == kMoved)
        touches.touchMoved(kScriptTouchId, point);
    else
        touches.touchEnded(kScriptTouchId, point);
    m_fingerDown = phase != kEnded;
    m_fingerAt = point;
    frames(1);
    return true;
}

bool ScriptRunner::waitFor(const Command& command, std::string&)
{
    // Seconds become whole frames by rounding: 0.5 s at an interval of 1/60 s is 30 frames.
    // Truncating could lose a frame when the float interval makes the quotient fall just below a
    // whole number.
    frames(std::llround(command.x / m_host.getFrameSeconds()));
    return true;
}

// Searches afresh on each call and overwrites `error` with the finder's message. The pointer
// should not be kept across a frame, since the game may remove the node.
eng::Node* ScriptRunner::findTarget(const std::string& target, std::string& error)
{
    const NodeFinder::Result found = NodeFinder::find(NodeInfo::currentScene(), target);
    error = found.error;
    return found.node;
}

bool ScriptRunner::waitReplies(const Command& command, std::string& error)
{
    // The limit here is real time, unlike the game time of the other waits.
    return m_host.waitForReplies(command.x, error);
}

// Settled means no scene change, a target that is found and shown, and no action running on it or
// its ancestors. `why` holds the first condition that failed, for the timeout message.
bool ScriptRunner::isSettled(const std::string& target, std::string& why)
{
    const eng::Director& director = eng::Director::getInstance();
    // Touches are dropped while scenes change.
    if (director.isInTransition() || director.hasPendingScene()) {
        why = "a scene change is under way";
        return false;
    }
    const eng::Node* node = findTarget(target, why);
    if (!node)
        return false;
    if (!NodeInfo::isShown(*node)) {
        why = "the target is not shown";
        return false;
    }
    // Ancestors count because a panel that is still sliding in carries its children along. Actions
    // on siblings or children are not looked at, and a target under an endlessly repeating action
    // does not settle.
    for (const eng::Node* at = node; at; at = at->getParent()) {
        if (const std::size_t running = at->getNumberOfRunningActions()) {
            why = NodeInfo::kind(*at) + (at->getName().empty() ? "" : " '" + at->getName() + "'") + " (tag "
                + std::to_string(at->getTag()) + ") still has " + std::to_string(running) + " action(s) running";
            return false;
        }
    }
    return true;
}

bool ScriptRunner::waitSettled(const Command& command, std::string& error)
{
    const long long limit = std::llround(command.x / m_host.getFrameSeconds());
    // The check comes before the frame, so a settled target costs no time and a limit of 0 s still
    // checks once. A limit of 30 frames gives up to 31 checks.
    for (long long frame = 0;; ++frame) {
        std::string why;
        // A closed window ends the run as it does a wait.
        if (isSettled(command.arguments[0], why) || m_host.isQuitRequested())
            return true;
        if (frame >= limit) {
            // A stream prints the default as "10", where std::to_string would give "10.000000".
            std::ostringstream seconds;
            seconds << command.x;
            error = "not settled after " + seconds.str() + " s of game time: " + why;
            return false;
        }
        m_host.runFrame();
    }
}

std::optional<eng::Vec2> ScriptRunner::shownCentre(const std::string& target, std::string& error)
{
    const eng::Node* node = findTarget(target, error);
    if (!node)
        return std::nullopt;
    if (!NodeInfo::isShown(*node)) {
        error = "the target is not shown";
        return std::nullopt;
    }
    // Taken when the command runs, so a target that moved since the last command is touched where
    // it is now. For a rotated node this is the centre of its axis-aligned bounds.
    const eng::Rect rect = NodeInfo::worldRect(*node);
    return eng::Vec2 { rect.getMidX(), rect.getMidY() };
}

bool ScriptRunner::tap(const Command& command, std::string& error)
{
    const std::optional<eng::Vec2> centre = shownCentre(command.arguments[0], error);
    // If the target is missing or hidden, no touch is sent and `error` already holds the reason.
    // Press and release use the same point, even if the node moves in the frame between them.
    return centre && queueTouch(kBegan, *centre) && queueTouch(kEnded, *centre);
}

bool ScriptRunner::finger(int phase, const Command& command, std::string& error)
{
    // One comparison covers both rules: a press needs the finger up, while a move or release needs
    // it down. A release with the finger up compares false with false and is refused.
    if (m_fingerDown == (phase == kBegan)) {
        error = m_fingerDown ? "the finger is already down (up first)" : "the finger is not down (down first)";
        return false;
    }
    if (command.whereTheFingerIs)
        return queueTouch(phase, m_fingerAt);
    // Script points are frame pixels with y down and have to be converted; a target's centre is
    // passed on as it stands.
    if (command.arguments.empty())
        return queueTouch(phase, m_host.toWindowPoint({ static_cast<float>(command.x), static_cast<float>(command.y) }));
    const std::optional<eng::Vec2> centre = shownCentre(command.arguments[0], error);
    return centre && queueTouch(phase, *centre);
}

bool ScriptRunner::fingerDown(const Command& command, std::string& error)
{
    return finger(kBegan, command, error);
}

bool ScriptRunner::fingerMove(const Command& command, std::string& error)
{
    return finger(kMoved, command, error);
}

bool ScriptRunner::fingerUp(const Command& command, std::string& error)
{
    return finger(kEnded, command, error);
}

bool ScriptRunner::type(const Command& command, std::string& error)
{
    // Text that the host refuses fails the command without running a frame; accepted text gets one
    // frame, so the game can react before the next command.
    if (!m_host.typeText(command.arguments[0], error))
        return false;
    frames(1);
    return true;
}

bool ScriptRunner::key(const Command& command, std::string& error)
{
    if (!m_host.pressKey(command.arguments[0], error))
        return false;
    frames(1);
    return true;
}

bool ScriptRunner::screenshot(const Command& command, std::string& error)
{
    return m_host.saveScreenshot(command.arguments[0], error);
}

bool ScriptRunner::dump(const Command& command, std::string& error)
{
    // During a transition this is the incoming scene, the same one that targets are searched in.
    const eng::Node* scene = NodeInfo::currentScene();
    if (!scene) {
        error = "there is no running scene";
        return false;
    }
    return SceneDump::write(*scene, command.arguments[0], error);
}

bool ScriptRunner::expect(const Command& command, std::string& error)
{
    // A missing node leaves the finder's message in `error`; a hidden one gets its own, so the two
    // failures read differently.
    const eng::Node* node = findTarget(command.arguments[0], error);
    if (node && !NodeInfo::isShown(*node))
        error = "the target exists but is not shown";
    return node && error.empty();
}

bool ScriptRunner::expectText(const Command& command, std::string& error)
{
    const eng::Node* node = findTarget(command.arguments[0], error);
    if (!node)
        return false;
    // The comparison is exact. A password box gives its bullets here, so the typed password does
    // not match.
    const auto text = NodeInfo::text(*node);
    if (!text)
        error = "the target (" + NodeInfo::kind(*node) + ") shows no text";
    else if (*text != command.arguments[1])
        error = "the target shows \"" + *text + "\", not \"" + command.arguments[1] + "\"";
    return error.empty();
}

bool ScriptRunner::quit(const Command&, std::string&)
{
    // Only sets the flag; run() sees it after this handler returns and skips the remaining
    // commands.
    m_quit = true;
    return true;
}

} // namespace korvel
