// The result of a step that can end the run early: a value, or the Stop that ends the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace trevalo {

// The failures that end the program with the fatal report; their texts are the messages shown.
enum class FatalError : std::uint8_t {
    IllegalFunctionCall,
    OutOfMemory,
    PathNotFound,
    PathFileAccessError,
    TooManyFiles,
    FileNotFound,
};

std::string_view fatal_message(FatalError error);

// Where a fatal error happened: the segment names the operation, the offset the step within it.
// Both stay the same from build to build (see docs/fatal-errors.md).
struct FatalLocation {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    friend bool operator==(const FatalLocation&, const FatalLocation&) = default;
};

enum class StopKind : std::uint8_t {
    Break,        // Ctrl+C at a prompt: "*Break*", exit status 0
    Fatal,        // the fatal report, exit status 255
    InputClosed,  // the keyboard went away (terminal closed): one line, non-zero status
    Refused,      // KOV.EXE could not be put in place, and the game was not started: status 3
    LineFailed,   // a command line could not create, replace, delete or rename a file: status 3
    CannotStart,  // a program could not be started (no emulator, no display): one line, status 4
};

struct Stop {
    StopKind kind = StopKind::Fatal;
    FatalError error = FatalError::IllegalFunctionCall;
    FatalLocation location{};
    // The one-line report of InputClosed, Refused, LineFailed and CannotStart; for a fatal error,
    // the cause in words a user can act on, when one is known (the report itself only has the
    // address).
    std::string detail;

    static Stop fatal(FatalError error, FatalLocation location, std::string cause = {}) {
        return Stop{StopKind::Fatal, error, location, std::move(cause)};
    }
    static Stop user_break() { return Stop{StopKind::Break, {}, {}, {}}; }
    static Stop input_closed() {
        return Stop{StopKind::InputClosed, {}, {}, "the keyboard input has ended"};
    }
    static Stop refused(std::string detail) {
        return Stop{StopKind::Refused, {}, {}, std::move(detail)};
    }
    static Stop line_failed(std::string detail) {
        return Stop{StopKind::LineFailed, {}, {}, std::move(detail)};
    }
    static Stop cannot_start(std::string detail) {
        return Stop{StopKind::CannotStart, {}, {}, std::move(detail)};
    }
};

// A value of T, or the Stop that ends the run. Flows pass a Stop up unchanged with TREVALO_TRY.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}   // NOLINT(google-explicit-constructor)
    Result(Stop stop) : m_state(std::move(stop)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return std::holds_alternative<T>(m_state); }
    const T& value() const& { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    const Stop& stop() const& { return std::get<Stop>(m_state); }
    Stop&& stop() && { return std::get<Stop>(std::move(m_state)); }

private:
    std::variant<T, Stop> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Stop stop) : m_stop(std::move(stop)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return !m_stop.has_value(); }
    const Stop& stop() const& { return *m_stop; }
    Stop&& stop() && { return std::move(*m_stop); }

private:
    std::optional<Stop> m_stop;
};

using Status = Result<void>;

}  // namespace trevalo

// Runs a Status-returning expression and returns its Stop from the enclosing function, if any.
#define TREVALO_TRY(expression)                                           \
    do {                                                                  \
        if (auto trevalo_status_ = (expression); !trevalo_status_.ok()) { \
            return std::move(trevalo_status_).stop();                     \
        }                                                                 \
    } while (false)

#define TREVALO_JOIN_(left, right) left##right
#define TREVALO_JOIN(left, right) TREVALO_JOIN_(left, right)

// Runs a Result-returning expression: its Stop returns from the enclosing function, its value
// initialises the declaration, as in TREVALO_TRY_VALUE(const bool found, probe(name));
#define TREVALO_TRY_VALUE(declaration, expression) \
    TREVALO_TRY_VALUE_(declaration, expression, TREVALO_JOIN(trevalo_result_, __LINE__))
#define TREVALO_TRY_VALUE_(declaration, expression, result) \
    auto result = (expression);                             \
    if (!result.ok()) {                                     \
        return std::move(result).stop();                    \
    }                                                       \
    declaration = std::move(result).value()
