// game_frame_phases: where a match frame's time goes. The game state switches the running
// phase as its frame moves from one part to the next (network, engine, presentation, GUI,
// present);
// the time since the last switch goes to the phase that was running, on the platform's
// high-resolution counter, summed over the frames until it is cleared. Two counter reads per
// switch, a dozen switches a frame.
#pragma once

enum game_frame_phase
{
    GAME_PHASE_NONE = -1,
    // The lobby client's update, the receive and the flush (the test feed's answers too).
    GAME_PHASE_NETWORK = 0,
    // Clock, frame-rate watch, input, user, bot, opponent, match, markers, the link watch.
    GAME_PHASE_ENGINE,
    // Camera, scene update and the renderer's frame without the GUI's draw and the present.
    GAME_PHASE_PRESENTATION,
    // The GUI's update and its draw inside the renderer's frame.
    GAME_PHASE_GUI,
    // The renderer's present of the finished frame (where the device's queued drawing is waited for).
    GAME_PHASE_PRESENT,
    GAME_PHASE_COUNT
};

class game_frame_phases
{
public:
    // The counter's current reading, in ticks (injectable for tests).
    using tick_source = long long (*)();

    game_frame_phases();
    void set_tick_source(tick_source source, long long ticks_per_second);

    // A frame starts in its first phase.
    void begin_frame(game_frame_phase first);
    // Inside a frame, the phase now running; the one it interrupted is returned, so a nested
    // part can give the time back. Outside a frame nothing is timed (GAME_PHASE_NONE).
    game_frame_phase switch_to(game_frame_phase phase);
    // Closes the running phase and counts one frame (nothing outside a frame).
    void end_frame();
    // Between frames: every sum and the frame count back to 0.
    void clear();

    int frames() const { return m_frames; }
    // The phase's seconds summed over the frames since the last clear.
    double seconds(game_frame_phase phase) const;
    // All phases' seconds.
    double total_seconds() const;

    // Ends the frame when it goes out of scope: a frame's early returns end it too.
    class frame
    {
    public:
        frame(game_frame_phases& phases, game_frame_phase first)
            : m_phases(phases)
        {
            m_phases.begin_frame(first);
        }
        ~frame() { m_phases.end_frame(); }
        frame(const frame&) = delete;
        frame& operator=(const frame&) = delete;

    private:
        game_frame_phases& m_phases;
    };

    // A part timed as its own phase wherever it runs inside a frame: the interrupted phase
    // runs on when it goes out of scope.
    class nested
    {
    public:
        nested(game_frame_phases& phases, game_frame_phase phase)
            : m_phases(phases)
            , m_interrupted(phases.switch_to(phase))
        {
        }
        ~nested() { m_phases.switch_to(m_interrupted); }
        nested(const nested&) = delete;
        nested& operator=(const nested&) = delete;

    private:
        game_frame_phases& m_phases;
        game_frame_phase m_interrupted;
    };

private:
    void close_running(long long now);

    tick_source m_source;
    long long m_ticks_per_second;
    long long m_ticks[GAME_PHASE_COUNT];
    long long m_started = 0;
    game_frame_phase m_running = GAME_PHASE_NONE;
    int m_frames = 0;
};

// The phase's name for reports: "network", "engine", "presentation", "GUI", "present".
const char* game_frame_phase_name(game_frame_phase phase);
