#include "live/player.h"

#include "loaf.h"
#include "random.h"

#include <cmath>
#include <utility>
#include <variant>

namespace tovira::live {
namespace {

constexpr double hud_fps = 60.0;

bool pressed(const KeyboardInput& input, VirtualKey key) {
    return input.key == key && input.state == ElementState::Pressed;
}

} // namespace

Player::Player(const PlayerParts& parts, const GlWindow* window, std::unique_ptr<Hud> hud)
    : parts_(parts), window_(window), hud_(std::move(hud)) {}

Player::~Player() {
    hud_.reset();
    processor_.reset();
}

void Player::attach(std::unique_ptr<Processor> processor, SaveSource saves) {
    processor_ = std::move(processor);
    saves_ = std::move(saves);
}

void Player::handle_event(const Event& event, ControlFlow& control) {
    if (const auto* key = std::get_if<KeyboardInput>(&event); key && take_key(*key)) return;
    if (const auto* resized = std::get_if<Resized>(&event); resized && resized->width > 0 && resized->height > 0) {
        parts_.width = static_cast<int>(resized->width);
        parts_.height = static_cast<int>(resized->height);
    }
    const auto* iteration = std::get_if<NewIteration>(&event);
    if (iteration && iteration->cause == StartCause::Poll) begin_frame(control);
    if (std::holds_alternative<RedrawRequested>(event)) parts_.clock.begin_frame();
    processor_->handle_event(event, control);
    // A maker plays it again and again: after the last shot it starts over.
    if (parts_.demo.finished) {
        RandomGenerator generator = seeded_generator(parts_.seed);
        parts_.demo = Demo(parts_.clock.source(), place_loaves(generator));
    }
}

void Player::begin_frame(ControlFlow& control) {
    parts_.clock.begin_frame();
    if (!saves_) return;
    if (auto files = saves_()) processor_->handle_event(ShaderFilesArrived{std::move(*files)}, control);
}

// The clock's keys first (a transport's, later), then the player's own; R and Escape
// stay the processor's, but R rebuilds on its press alone.
bool Player::take_key(const KeyboardInput& input) {
    if (parts_.clock.take_key(input)) return true;
    if (input.key == VirtualKey::R) return input.state == ElementState::Released;
    if (input.key == VirtualKey::F1) {
        if (pressed(input, VirtualKey::F1) && hud_) hud_->toggle();
        return true;
    }
    if (input.key == VirtualKey::F11) {
        if (pressed(input, VirtualKey::F11) && window_) {
            if (window_->is_fullscreen()) window_->leave_fullscreen();
            else window_->enter_borderless_fullscreen();
        }
        return true;
    }
    return false;
}

HudFacts Player::facts() {
    const Demo& demo = parts_.demo;
    HudFacts facts;
    facts.demo_seconds = static_cast<double>(demo.demo_elapsed.seconds) + demo.demo_elapsed.nanoseconds * 1e-9;
    facts.frame = static_cast<std::int64_t>(std::floor(facts.demo_seconds * hud_fps));
    facts.shot = demo.shot_counter;
    facts.shot_seconds = static_cast<double>(demo.shot_elapsed.seconds) + demo.shot_elapsed.nanoseconds * 1e-9;
    facts.paused = parts_.clock.paused();
    facts.median_frame_ms = frame_times_.median();
    facts.frame_count = frame_times_.count();
    facts.frame_ms = frame_times_.oldest_first();
    facts.width = parts_.width;
    facts.height = parts_.height;
    facts.seed = parts_.seed;
    facts.last_build = last_build_;
    facts.building = building_ && building_();
    facts.folder = parts_.folder;
    return facts;
}

void Player::draw_overlays() {
    const auto now = std::chrono::steady_clock::now();
    if (last_present_) frame_times_.add(std::chrono::duration<float, std::milli>(now - *last_present_).count());
    last_present_ = now;
    if (hud_) hud_->draw(facts());
}

} // namespace tovira::live
