/*
 * Plays shared mono samples through the mixer; each Play makes a source with its own read
 * position, so a clip can overlap itself.
 */
#include "engine/audio/clip.h"

#include <algorithm>

namespace {

class PlayingClip final : public SoundSource {
public:
    // `rest` must view the member's samples, as the parameter has been moved from by then; `clip`
    // therefore has to stay declared before it.
    PlayingClip(Clip clip, StereoFrame gain) : clip(std::move(clip)), rest(this->clip.Samples()), gain(gain) {}

    bool MixInto(std::span<StereoFrame> mix) override {
        const std::size_t count = std::min(mix.size(), rest.size());
        for (std::size_t i = 0; i < count; ++i) {
            mix[i].left += rest[i] * gain.left;
            mix[i].right += rest[i] * gain.right;
        }
        rest = rest.subspan(count);
        return !rest.empty();
    }

private:
    const Clip clip;
    std::span<const float> rest;
    const StereoFrame gain;
};

}  // namespace

Clip::Clip(std::vector<float> samples) : samples(std::make_shared<const std::vector<float>>(std::move(samples))) {}

void Clip::Play(float volume, float pan, Mixer& mixer) const {
    // Panning only lowers the far side: at 0.5 the left gets half the volume and the right all of
    // it.
    const StereoFrame gain{volume * std::clamp(1 - pan, 0.0f, 1.0f), volume * std::clamp(1 + pan, 0.0f, 1.0f)};
    mixer.Play(std::make_shared<PlayingClip>(*this, gain));
}
