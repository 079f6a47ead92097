// The terminal front end's logic on every system: the terminal taken and given back, frames
// written once, keys waited for, and the terminal's answers to the start's queries followed
// whenever they come.
#include "platform/terminal_frontend.hpp"

#include "platform/key_input.hpp"
#include "platform/pc_clock.hpp"
#include "terminal/terminal_answers.hpp"
#include "terminal/terminal_renderer.hpp"

namespace trevalo {
namespace {

// Alternate screen, autowrap off (so the last cell of the screen never scrolls it), cursor hidden
// until the first frame places it.
constexpr std::string_view take_over_sequence = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// Colours reset, cursor shown, autowrap on, main screen back. Frames are written whole, so no
// synchronized output is left begun.
constexpr std::string_view give_back_sequence = "\x1b[m\x1b[?25h\x1b[?7h\x1b[?1049l";
// A signal or a console event may cut a frame short, inside its synchronized output: what their
// handlers write ends it too.
constexpr std::string_view end_synchronized_output = "\x1b[?2026l";

// Answers still on their way when the terminal goes to another program or back to the user are
// read for up to this long after the queries were sent, so that none lands there. A terminal that
// never answers costs it only when the program hands the terminal over this soon after its start.
constexpr std::int64_t answer_wait_ns = 1'000'000'000;

PictureProtocol first_protocol(PictureChoice choice) {
    switch (choice) {
        case PictureChoice::Kitty:
            return PictureProtocol::Kitty;
        case PictureChoice::Sixel:
            return PictureProtocol::Sixel;
        case PictureChoice::Ask:
        case PictureChoice::HalfBlocks:
            break;
    }
    return PictureProtocol::HalfBlocks;
}

}  // namespace

struct TerminalFrontend::State {
    State(std::unique_ptr<TerminalDevice> terminal, const TerminalTraits& judged)
        : device(std::move(terminal)),
          traits(judged),
          renderer(judged.depth, first_protocol(judged.pictures), judged.erase),
          keys([this] { return device->now_ns(); }) {}

    std::unique_ptr<TerminalDevice> device;
    TerminalTraits traits;
    TerminalRenderer renderer;
    KeyInput keys;
    bool holding = false;  // the terminal's modes and the alternate screen are in force
    bool closed = false;
    // The view last presented, drawn again after a resize. It refers to the console's screens,
    // which live as long as the console that presents through this front end.
    std::optional<ConsoleView> last_view;
    std::string frame;
    // When the start's queries went out (none: the terminal is not asked), and what came back.
    std::optional<std::int64_t> asked_at_ns;
    TerminalAnswers answers;
    bool text_shown = false;  // a text page was shown: its colours are settled for the run
    bool draining = false;    // answers are read only to keep them from the next program

    std::string restore_sequence() const {
        return renderer.release_sequence() + std::string(give_back_sequence);
    }

    void take_over() {
        device->take(take_over_sequence, std::string(end_synchronized_output) + restore_sequence());
        holding = true;
        renderer.invalidate();
        update_size();
    }

    void give_back() {
        if (!holding) {
            return;
        }
        device->give_back(restore_sequence());
        holding = false;
    }

    void update_size() {
        TerminalSize size = device->window_size();
        // The terminal's own answer is exact; the window's pixels may hold a border or part cell.
        if (const auto cell = answers.cell()) {
            size.cell_width_pixels = cell->width;
            size.cell_height_pixels = cell->height;
        }
        renderer.set_size(size);  // a new size repaints everything
    }

    // After a resize (or a stop and continue): the terminal's content is unknown, paint it all.
    void repaint() {
        renderer.invalidate();
        update_size();
        draw();
    }

    void draw() {
        if (!holding || !last_view) {
            return;
        }
        frame.clear();
        renderer.render(*last_view, frame);
        device->write(frame);
    }

    bool picture_on_show() const { return last_view && last_view->mode != DisplayMode::Text; }

    // Draws pictures as the complete answers say from now on, and in 256 colours when the palette
    // was told before any text page showed; true when the renderer changed (and paints all anew).
    bool follow_answers() {
        if (!answers.complete()) {
            return false;
        }
        const bool palette = traits.ask_palette && answers.palette256() && !text_shown;
        const ColourDepth depth = palette ? ColourDepth::Palette256 : renderer.depth();
        const PictureProtocol pictures = answers.pictures();
        if (depth == renderer.depth() && pictures == renderer.pictures()) {
            return false;
        }
        if (holding) {
            device->write(renderer.release_sequence());  // the picture drawn the old way goes
        }
        renderer = TerminalRenderer(depth, pictures, traits.erase);
        update_size();
        if (holding) {
            device->rearm(std::string(end_synchronized_output) + restore_sequence());
        }
        return true;
    }

    // The reports the input held: answers, read into what the terminal said. The picture on show is
    // drawn again when they change how pictures are drawn; a text page is left as it is, and the
    // change waits for the next picture.
    void take_answers() {
        bool came = false;
        while (const auto report = keys.decoder().next_report()) {
            answers.take(*report);
            came = true;
        }
        if (answers.complete()) {
            keys.expect_answers_until(std::nullopt);
        }
        if (came && !draining && (picture_on_show() || !last_view) && follow_answers()) {
            draw();
        }
    }

    // Waits up to timeout_ms (-1: without limit) for input or a resize, and handles what came.
    // After a resize the last view is drawn again at once.
    void pump(int timeout_ms) {
        const DeviceInput input = device->read(timeout_ms);
        if (!input.bytes.empty()) {
            keys.feed(input.bytes);
            take_answers();
        }
        if (input.closed) {
            keys.close();
        }
        if (input.resized) {
            repaint();
        }
    }

    // Reads the answers still on their way, up to a while after the queries went out; keys typed
    // meanwhile are kept.
    void drain_answers() {
        if (!asked_at_ns || answers.complete()) {
            return;
        }
        draining = true;
        const std::int64_t deadline_ns = *asked_at_ns + answer_wait_ns;
        while (!answers.complete() && !keys.closed()) {
            const std::int64_t left_ns = deadline_ns - device->now_ns();
            if (left_ns <= 0) {
                break;
            }
            pump(pc_clock::milliseconds_until(left_ns));
        }
        draining = false;
    }
};

TerminalFrontend::TerminalFrontend(std::unique_ptr<TerminalDevice> device,
                                   const TerminalTraits& traits)
    : m_state(std::make_unique<State>(std::move(device), traits)) {
    State& state = *m_state;
    state.take_over();
    if (traits.pictures == PictureChoice::Ask) {
        state.device->write(start_queries(traits.ask_palette));
        state.asked_at_ns = state.device->now_ns();
        state.keys.expect_answers_until(*state.asked_at_ns + answer_wait_ns);
    }
}

TerminalFrontend::~TerminalFrontend() {
    close();
}

void TerminalFrontend::close() {
    State& state = *m_state;
    if (state.closed) {
        return;
    }
    state.drain_answers();
    state.give_back();
    state.device->close();
    state.closed = true;
}

void TerminalFrontend::suspend() {
    State& state = *m_state;
    state.drain_answers();
    state.give_back();
}

void TerminalFrontend::resume() {
    State& state = *m_state;
    if (state.holding || state.closed) {
        return;
    }
    state.device->take_resize();    // the size is read afresh anyway
    state.device->discard_input();  // what the other program left unread is not for this one
    state.take_over();              // and the next frame repaints everything
}

void TerminalFrontend::present(const ConsoleView& view) {
    State& state = *m_state;
    state.last_view.emplace(view);
    if (view.mode == DisplayMode::Text) {
        state.text_shown = true;
    } else {
        state.follow_answers();  // a picture drawn as the answers that came meanwhile say
    }
    if (state.device->take_resize()) {
        state.repaint();
    } else {
        state.draw();
    }
}

Ticks TerminalFrontend::now() {
    return pc_clock::ticks_from_nanoseconds(m_state->device->now_ns());
}

InputEvent TerminalFrontend::wait_for_key(std::optional<Ticks> deadline) {
    State& state = *m_state;
    return state.keys.wait_for_key(deadline, [&](int timeout_ms) { state.pump(timeout_ms); });
}

InputEvent TerminalFrontend::poll_key() {
    State& state = *m_state;
    return state.keys.poll_key([&](int timeout_ms) { state.pump(timeout_ms); });
}

}  // namespace trevalo
