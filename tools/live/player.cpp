/*
 * Runs the player around the demo's processor. handle_event() takes the player's keys first, then
 * binds the scene's framebuffer and passes on what the processor has to see. The transport's demo
 * state is copied into the demo the processor draws, and draw_overlays() finishes the picture with
 * the scaled scene and the HUD. attach() has to come before the first event that reaches the
 * processor, which is used without a check.
 */
#include "live/player.h"

#include "live/transport_panel.h"

#include <utility>
#include <variant>

namespace tovira::live {
namespace {

double seconds_of(Duration d) { return static_cast<double>(d.seconds) + d.nanoseconds * 1e-9; }

std::uint32_t side(int pixels) { return static_cast<std::uint32_t>(pixels); }

} // namespace

// exports_ is made from parts_.folder, so parts_ has to stay declared before it. The panel
// captures `this`, which holds because the player owns the HUD.
Player::Player(const PlayerParts& parts, const GlWindow* window, std::unique_ptr<Hud> hud)
    : parts_(parts), window_(window), hud_(std::move(hud)), exports_(parts_.folder, std::make_unique<Exporter>()) {
    scene_.set_window({parts_.width, parts_.height});
    // Fills the demo before any event, so a first draw already has the transport's state.
    show_transport_frame();
    if (!hud_) return;
    hud_->add_panel([this] {
        draw_transport_panel(parts_.transport,
                             PanelExtras{scene_.divisor(), scene_.drawn_size(), exports_.status_line()});
        if (key_list_shown_) draw_key_list();
    });
}

// The scene's target and the HUD go while the processor's surface still holds the context.
Player::~Player() {
    scene_ = ScaledScene{};
    hud_.reset();
    processor_.reset();
}

void Player::attach(std::unique_ptr<Processor> processor, SaveSource saves) {
    processor_ = std::move(processor);
    saves_ = std::move(saves);
}

// Every draw of the scene happens inside the processor's handling, so its target is
// bound first; the window's own size goes to the scene, the drawn size to the processor.
void Player::handle_event(const Event& event, ControlFlow& control) {
    if (const auto* key = std::get_if<KeyboardInput>(&event); key && take_key(*key, control)) return;
    scene_.bind_for_scene();
    if (const auto* resized = std::get_if<Resized>(&event)) {
        // A size with no area is dropped: the last real size stays, and the processor is not told.
        if (resized->width == 0 || resized->height == 0) return;
        parts_.width = static_cast<int>(resized->width);
        parts_.height = static_cast<int>(resized->height);
        // Takes the place of the event itself: at divisor 2, a window of 1280x720 reaches the
        // processor as 640x360.
        resize_scene(control);
        return;
    }
    const auto* iteration = std::get_if<NewIteration>(&event);
    // Only a polled iteration looks for saves and ended exports; iterations with another cause
    // just go on to the processor.
    if (iteration && iteration->cause == StartCause::Poll) begin_frame(control);
    // Copied again, as a key handled since the iteration began may have changed the transport.
    if (std::holds_alternative<RedrawRequested>(event)) show_transport_frame();
    processor_->handle_event(event, control);
}

void Player::resize_scene(ControlFlow& control) {
    scene_.set_window({parts_.width, parts_.height});
    // The bind in handle_event() came before the new size, and a scale key never gets that far.
    // Binding here remakes the target before the processor acts on the size.
    scene_.bind_for_scene();
    const PixelSize drawn = scene_.drawn_size();
    processor_->handle_event(Resized{side(drawn.width), side(drawn.height)}, control);
}

// The processor draws the demo as it is: the transport's frame, bit for bit.
void Player::show_transport_frame() {
    parts_.transport.begin_frame();
    // `demo` is a reference, so this overwrites the processor's own demo. The transport has to
    // begin its frame first, or the state of the frame before would be copied.
    parts_.demo = parts_.transport.demo();
}

void Player::begin_frame(ControlFlow& control) {
    show_transport_frame();
    exports_.poll();
    if (!saves_) return;
    if (auto files = saves_()) processor_->handle_event(ShaderFilesArrived{std::move(*files)}, control);
}

// True when the key is the player's; R and Escape stay the processor's, R on its press
// alone. A key's release and the keys no row names do nothing here.
bool Player::take_key(const KeyboardInput& input, ControlFlow& control) {
    // False lets the press through to the processor; true swallows the release.
    if (input.key == VirtualKey::R || input.key == VirtualKey::Escape) return input.state == ElementState::Released;
    const auto command = command_for(input);
    if (!command) return true;
    if (const auto* action = std::get_if<TransportAction>(&*command)) parts_.transport.act(*action);
    if (const auto* shot = std::get_if<GoToShot>(&*command)) parts_.transport.go_to_shot(shot->shot);
    if (const auto* key = std::get_if<PlayerKey>(&*command)) run(*key, control);
    return true;
}

void Player::run(PlayerKey key, ControlFlow& control) {
    switch (key) {
    case PlayerKey::CycleScale:
        scene_.cycle();
        // The window has not changed, but the drawn size has, and the processor knows only that
        // one.
        resize_scene(control);
        break;
    case PlayerKey::KeyList:
        key_list_shown_ = !key_list_shown_;
        // A HUD panel draws the list, so showing it brings up a hidden HUD. Hiding the list leaves
        // the HUD as it is.
        if (key_list_shown_ && hud_ && !hud_->visible()) hud_->toggle();
        break;
    case PlayerKey::Hud:
        if (hud_) hud_->toggle();
        break;
    case PlayerKey::FullScreen:
        if (!window_) break;
        if (window_->is_fullscreen()) {
            window_->leave_fullscreen();
        } else {
            window_->enter_borderless_fullscreen();
        }
        break;
    case PlayerKey::ExportFrame: exports_.export_frame(parts_.transport, parts_.width, parts_.height, parts_.seed); break;
    case PlayerKey::ExportRange: exports_.export_range(parts_.transport, parts_.width, parts_.height, parts_.seed); break;
    case PlayerKey::Processor: break;
    }
}

HudFacts Player::facts() {
    const Demo& demo = parts_.demo;
    HudFacts facts;
    facts.demo_seconds = seconds_of(demo.demo_elapsed);
    facts.frame = parts_.transport.frame();
    facts.fps = parts_.transport.fps();
    facts.shot = demo.shot_counter;
    facts.shot_seconds = seconds_of(demo.shot_elapsed);
    facts.paused = parts_.transport.paused();
    facts.median_frame_ms = frame_times_.median();
    facts.frame_count = frame_times_.count();
    facts.frame_ms = frame_times_.oldest_first();
    facts.width = parts_.width;
    facts.height = parts_.height;
    facts.seed = parts_.seed;
    facts.last_build = last_build_;
    // Without a callback set, nothing counts as building.
    facts.building = building_ && building_();
    facts.folder = parts_.folder;
    return facts;
}

void Player::draw_overlays() {
    const auto now = std::chrono::steady_clock::now();
    // The first present has none before it to measure from, so ten presents give nine times.
    if (last_present_) frame_times_.add(std::chrono::duration<float, std::milli>(now - *last_present_).count());
    last_present_ = now;
    // Has to come before the HUD, which the stretched picture would otherwise cover.
    scene_.show_on_window();
    if (hud_) hud_->draw(facts());
}

} // namespace tovira::live
