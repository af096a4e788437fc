#pragma once
// The first scan: the child holds the scanner over the sick car until the scan has run 1.6 s.
// Letting go earlier rewinds the scanner from where it got to; pressing again resumes from where
// the rewind has brought it. Then the result shows and the step ends.
#include <memory>

#include "app/games/repair/RepairStep.h"
#include "engine/render/Affine2.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class Repair_Scan_1 : public RepairStep {
    LW_COMPONENT(Repair_Scan_1, RepairStep)
public:
    using EndRepairEvent_Scane_1 = EndRepairEvent;
    enum TweenId { NONE = TweenIdDefault::Repair };
    static constexpr Vec2 kArrowAt{713, 350};
    static constexpr Vec2 kRelloAt{907, 185};
    static constexpr Vec2 kScanArea{200, 200};
    static constexpr int kIdleTrack = 0;
    static constexpr int kScanTrack = 2;
    static constexpr int kGoodTrack = 3;
    static constexpr int kResultTrack = 4;
    static constexpr int kRewindTrack = 10;

    Handle<GameObject> scannerSkeleton;
    Handle<GameObject> characterSkeleton;
    std::shared_ptr<AudioClip> characterAudio;
    static void fields(Fields<Repair_Scan_1>& f) {
        f("scannerSkeleton", &Repair_Scan_1::scannerSkeleton)(
            "characterSkeleton", &Repair_Scan_1::characterSkeleton)("characterAudio",
                                                                    &Repair_Scan_1::characterAudio);
    }

    Handle<GameObject> relloSkeleton;
    Handle<GameObject> arrowObj;
    /// The touch area: 200 x 200, its top edge centred on the arrow.
    Rect _scannerRect;
    int _sndId = -1;
    float _stopDuration = 1.6f;
    EndRepairEvent_Scane_1 endRepairEvent_Scane_1;

    void awake() override;
    void setRepairGame() override;
    void startGame() override;
    void touchBegan() override;
    void touchEnded() override;
    EndRepairEvent& endEvent() override { return endRepairEvent_Scane_1; }
    /// The bot holds the scanner until the scan counts.
    bool autoplayPress(Vec2& design) override;
    bool autoplayHold(Vec2& design) override;

    /// Whether a point of the step lies in the touch area (left and bottom edges in).
    bool inScanArea(Vec2 p) const;

protected:
    void stopLoops() override { stopSound(_sndId); }

private:
    void onScanner(int track, float trackTime, float end);
    /// Plays `name` on the scanner; a missing one counts as played at once.
    void play(int track, const char* name, bool loop, float startTime = 0);
    void resetCar();
    bool _listening = false;
};

}  // namespace lw::app
