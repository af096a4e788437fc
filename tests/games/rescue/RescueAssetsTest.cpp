// The rescue line's pictures, skeletons and clips: every one the rescue templates use exists and
// loads; the rigs have the animations, bones and slots the games play and read; charges reverse
// exactly; loops close; and each screen renders (PNGs under <build>/art-preview to look at).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArtChecks.h"

namespace lw {
namespace {

using testing::Asset;
using testing::Kind;

// The two language folders, Korean first and English second. Voice entries in the table below are
// written relative to them, so "Common/Change/Sound/tarvo_1" stands for
// "Game/Rescue/Common/Change/Sound/tarvo_1" and "Game/Rescue_En/Common/Change/Sound/tarvo_1".
// Rigs, pictures and effects are written with whole paths instead, because the two languages share
// them. The folders end in a slash and the voice entries start without one; keep both that way.
const testing::Folders kFolders{"Game/Rescue/", "Game/Rescue_En/"};

// Every resource the rescue templates name, by kind.
const std::vector<Asset>& rescueAssets() {
    // A function-local static is built on the first call and kept for the rest of the run, so the
    // tests share one list and nothing depends on the order in which globals are set up. In a
    // skeleton's third field a plain string names an animation, "bone:" a bone and "slot:" a slot:
    // Pipsa must have the animations "1", "2", "3" and "idle", the bone "ring" and the slot
    // "tears". Entries of the other kinds leave that field out, which makes it empty. A new
    // resource in a rescue template needs its row here, or the tests that walk the table pass
    // without looking at it.
    static const std::vector<Asset> table = {
        // Characters: idle, cheer, react; driving rigs for the sticker step.
        {Kind::Skeleton, "Characters/Tarvo/Tarvo", {"1", "2", "3", "bone:body"}},
        {Kind::Skeleton, "Characters/Skeen/Skeen", {"1", "2", "3", "bone:rotor"}},
        {Kind::Skeleton, "Characters/Corra/Corra", {"1", "2", "3", "slot:siren"}},
        {Kind::Skeleton, "Characters/Dunmo/Dunmo", {"1", "2", "3", "slot:drill"}},
        {Kind::Skeleton, "Characters/Tarvo/Tarvo_drive", {"1"}},
        {Kind::Skeleton, "Characters/Skeen/Skeen_drive", {"1"}},
        {Kind::Skeleton, "Characters/Corra/Corra_drive", {"1"}},
        {Kind::Skeleton, "Characters/Dunmo/Dunmo_drive", {"1"}},
        {Kind::Skeleton,
         "Characters/Pipsa/Pipsa",
         {"1", "2", "3", "idle", "bone:ring", "slot:tears"}},
        {Kind::Skeleton, "Characters/Rello/Rello", {"1", "2", "bone:spanner"}},
        // Sticker step.
        {Kind::Skeleton, "Game/Rescue/Common/Sticker/Skeletons/success", {"1"}},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/bg"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_tarvo"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_skeen"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_corra"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_dunmo"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_tarvo_small"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_skeen_small"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_corra_small"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_dunmo_small"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/outline_tarvo"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/outline_skeen"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/outline_corra"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/outline_dunmo"},
        {Kind::Voice, "Common/Sticker/Sound/narr"},
        {Kind::Voice, "Common/Sticker/Sound/rello_yaho"},
        {Kind::Voice, "Common/Sticker/Sound/rello_good"},
        {Kind::Voice, "Common/Sticker/Sound/tarvo_start"},
        {Kind::Voice, "Common/Sticker/Sound/skeen_start"},
        {Kind::Voice, "Common/Sticker/Sound/corra_start"},
        {Kind::Voice, "Common/Sticker/Sound/dunmo_start"},
        {Kind::Effect, "Game/Rescue/Common/Sticker/Sound/car_move"},
        {Kind::Effect, "Game/Rescue/Common/Sticker/Sound/skeen_move"},
        {Kind::Effect, "Game/Rescue/Common/Sticker/Sound/snd_siren"},
        // Transformation step: three forms, a background, a bar and lines per character.
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/tarvo/form_1", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/tarvo/form_2", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/tarvo/form_3", {"1", "2"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/skeen/form_1", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/skeen/form_2", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/skeen/form_3", {"1", "2"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/corra/form_1", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/corra/form_2", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/corra/form_3", {"1", "2"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/dunmo/form_1", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/dunmo/form_2", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/dunmo/form_3", {"1", "2"}},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/bg_tarvo"},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/bg_skeen"},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/bg_corra"},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/bg_dunmo"},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/progress_frame"},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/progress_bar"},
        {Kind::Effect, "Game/Rescue/Common/Change/Sound/change_1"},
        {Kind::Effect, "Game/Rescue/Common/Change/Sound/change_2"},
        {Kind::Effect, "Game/Rescue/Common/Change/Sound/change_3"},
        {Kind::Voice, "Common/Change/Sound/tarvo_narr"},
        {Kind::Voice, "Common/Change/Sound/tarvo_1"},
        {Kind::Voice, "Common/Change/Sound/tarvo_2"},
        {Kind::Voice, "Common/Change/Sound/tarvo_3"},
        {Kind::Voice, "Common/Change/Sound/skeen_narr"},
        {Kind::Voice, "Common/Change/Sound/skeen_1"},
        {Kind::Voice, "Common/Change/Sound/skeen_2"},
        {Kind::Voice, "Common/Change/Sound/skeen_3"},
        {Kind::Voice, "Common/Change/Sound/corra_narr"},
        {Kind::Voice, "Common/Change/Sound/corra_1"},
        {Kind::Voice, "Common/Change/Sound/corra_2"},
        {Kind::Voice, "Common/Change/Sound/corra_3"},
        {Kind::Voice, "Common/Change/Sound/dunmo_narr"},
        {Kind::Voice, "Common/Change/Sound/dunmo_1"},
        {Kind::Voice, "Common/Change/Sound/dunmo_2"},
        {Kind::Voice, "Common/Change/Sound/dunmo_3"},
        // Cliff rescue: steps 1, 3 and 5, the cards and the host's narrations.
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/bg_road"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/bg_cliff"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/bg_sky"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/rope"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/arrow"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/opening"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/ending"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/card_0"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/card_1"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/card_2"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/card_3"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/card_4"},
        {Kind::Skeleton, "Game/Rescue/RescueCliff/Skeletons/back", {"1"}},
        {Kind::Skeleton, "Game/Rescue/RescueCliff/Skeletons/tarvo_pull", {"1", "2", "bone:body"}},
        {Kind::Skeleton, "Game/Rescue/RescueCliff/Skeletons/tarvo_cheer", {"1", "2", "3"}},
        {Kind::Skeleton,
         "Game/Rescue/RescueCliff/Skeletons/skeen_pipsa",
         {"1", "2", "3", "slot:cable"}},
        {Kind::Effect, "Game/Rescue/RescueCliff/Sound/snd_skeen_move"},
        {Kind::Effect, "Game/Rescue/RescueCliff/Sound/snd_rope_up"},
        {Kind::Voice, "RescueCliff/Sound/narr_op"},
        {Kind::Voice, "RescueCliff/Sound/narr_ed"},
        {Kind::Voice, "RescueCliff/Sound/card_0"},
        {Kind::Voice, "RescueCliff/Sound/card_1"},
        {Kind::Voice, "RescueCliff/Sound/card_2"},
        {Kind::Voice, "RescueCliff/Sound/card_3"},
        {Kind::Voice, "RescueCliff/Sound/card_4"},
        {Kind::Voice, "RescueCliff/Sound/snd_pipsa_scare"},
        {Kind::Voice, "RescueCliff/Sound/snd_skeen_msg"},
        {Kind::Voice, "RescueCliff/Sound/snd_tarvo_msg"},
        {Kind::Voice, "RescueCliff/Sound/narr_3"},
        {Kind::Voice, "RescueCliff/Sound/narr_5"},
        {Kind::Voice, "RescueCliff/Sound/snd_pipsa_cry"},
        {Kind::Voice, "RescueCliff/Sound/snd_tarvo_pull"},
        {Kind::Voice, "RescueCliff/Sound/snd_skeen_power"},
        {Kind::Voice, "RescueCliff/Sound/snd_tarvo_great"},
        {Kind::Voice, "RescueCliff/Sound/snd_skeen_drop"},
        {Kind::Voice, "RescueCliff/Sound/snd_pipsa_thanks"},
        // Concrete rescue: Ploomy, Dunmo drilling, the care box, the spray, cards and screens.
        {Kind::Skeleton,
         "Characters/Ploomy/Ploomy",
         {"1", "2", "3", "idle", "slot:tears", "bone:brush"}},
        {Kind::Skeleton, "Game/Rescue/RescueConcrete/Skeletons/corra_arrive", {"1", "2", "3"}},
        {Kind::Skeleton,
         "Game/Rescue/RescueConcrete/Skeletons/dunmo_drill",
         {"1", "2", "3", "slot:drill"}},
        {Kind::Skeleton, "Game/Rescue/RescueConcrete/Skeletons/box", {"1"}},
        {Kind::Skeleton, "Game/Rescue/RescueConcrete/Skeletons/spray", {"1", "slot:mist"}},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/bandage"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/bg_room"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/bg_site"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/bg_street"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/bg_wash"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/box_open"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/card_0"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/card_1"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/card_2"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/card_3"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/card_4"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/care_box"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/concrete_left_1"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/concrete_left_2"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/concrete_left_3"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/concrete_left_4"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/concrete_right_1"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/concrete_right_2"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/concrete_right_3"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/concrete_right_4"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/dust_1"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/dust_2"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/dust_3"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/dust_4"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/ending"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/hurt"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/opening"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/outline_band"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/outline_cream"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/outline_soap"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/outline_sponge"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/outline_spray"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/ploomy_body"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/ploomy_normal"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/ploomy_sick"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/ploomy_smile"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/ploomy_stuck"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/spray_rest"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/spray_tank"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/sticker_band"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/sticker_band_small"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/sticker_cream"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/sticker_cream_small"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/sticker_soap"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/sticker_soap_small"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/sticker_sponge"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/sticker_sponge_small"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/sticker_spray"},
        {Kind::Picture, "Game/Rescue/RescueConcrete/Sprites/sticker_spray_small"},
        {Kind::Effect, "Game/Rescue/RescueConcrete/Sound/snd_car_move2"},
        {Kind::Effect, "Game/Rescue/RescueConcrete/Sound/snd_drill"},
        {Kind::Effect, "Game/Rescue/RescueConcrete/Sound/snd_sticker_success"},
        {Kind::Effect, "Game/Rescue/RescueConcrete/Sound/snd_spray"},
        {Kind::Voice, "RescueConcrete/Sound/card_0"},
        {Kind::Voice, "RescueConcrete/Sound/card_1"},
        {Kind::Voice, "RescueConcrete/Sound/card_2"},
        {Kind::Voice, "RescueConcrete/Sound/card_3"},
        {Kind::Voice, "RescueConcrete/Sound/card_4"},
        {Kind::Voice, "RescueConcrete/Sound/narr_3"},
        {Kind::Voice, "RescueConcrete/Sound/narr_5_1"},
        {Kind::Voice, "RescueConcrete/Sound/narr_6_1"},
        {Kind::Voice, "RescueConcrete/Sound/narr_6_2"},
        {Kind::Voice, "RescueConcrete/Sound/narr_ed"},
        {Kind::Voice, "RescueConcrete/Sound/narr_op"},
        {Kind::Voice, "RescueConcrete/Sound/snd_corra_good"},
        {Kind::Voice, "RescueConcrete/Sound/snd_corra_msg"},
        {Kind::Voice, "RescueConcrete/Sound/snd_corra_yaho"},
        {Kind::Voice, "RescueConcrete/Sound/snd_dunmo_msg"},
        {Kind::Voice, "RescueConcrete/Sound/snd_dunmo_power"},
        {Kind::Voice, "RescueConcrete/Sound/snd_dunmo_yaho"},
        {Kind::Voice, "RescueConcrete/Sound/snd_ploomy_concrete"},
        {Kind::Voice, "RescueConcrete/Sound/snd_ploomy_sick"},
        {Kind::Voice, "RescueConcrete/Sound/snd_ploomy_surprised"},
        {Kind::Voice, "RescueConcrete/Sound/snd_ploomy_thanks"},
        // Well rescue: Cranby, the pod, the shaft and its rocks, the pulley, cards and screens.
        {Kind::Skeleton,
         "Characters/Cranby/Cranby",
         {"1", "2", "3", "cry", "bone:forks", "slot:tears"}},
        {Kind::Skeleton, "Game/Rescue/RescueWell/Skeletons/cranby", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/RescueWell/Skeletons/tarvo_arrive", {"1", "2", "3"}},
        {Kind::Skeleton,
         "Game/Rescue/RescueWell/Skeletons/corra_pod",
         {"1", "2", "3", "bone:bone"}},
        {Kind::Skeleton, "Game/Rescue/RescueWell/Skeletons/corra_pod_cranby", {"2"}},
        {Kind::Skeleton, "Game/Rescue/RescueWell/Skeletons/crumble_1", {"animation"}},
        {Kind::Skeleton, "Game/Rescue/RescueWell/Skeletons/crumble_2", {"animation"}},
        {Kind::Skeleton,
         "Game/Rescue/RescueWell/Skeletons/tarvo_pulley",
         {"1", "2", "3", "bone:bone23", "bone:bone21"}},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/arrow_up"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/bar_fill"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/bar_frame"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/bg_cut"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/bg_field"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/bg_top"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/card_0"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/card_1"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/card_2"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/card_3"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/card_4"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/drum"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/ending"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/opening"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/pulley"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/pulley_frame"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/rock_1_1"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/rock_1_2"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/rock_1_3"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/rock_2_1"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/rock_2_2"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/rock_2_3"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/rock_3_1"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/rock_3_2"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/rock_3_3"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/rope"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/shaft"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/well_front"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/wire_a"},
        {Kind::Picture, "Game/Rescue/RescueWell/Sprites/wire_b"},
        {Kind::Effect, "Game/Rescue/RescueWell/Sound/snd_car_move2"},
        {Kind::Effect, "Game/Rescue/RescueWell/Sound/snd_kill_stone"},
        {Kind::Effect, "Game/Rescue/RescueWell/Sound/snd_end_stone"},
        {Kind::Effect, "Game/Rescue/RescueWell/Sound/snd_rope_up"},
        {Kind::Voice, "RescueWell/Sound/card_0"},
        {Kind::Voice, "RescueWell/Sound/card_1"},
        {Kind::Voice, "RescueWell/Sound/card_2"},
        {Kind::Voice, "RescueWell/Sound/card_3"},
        {Kind::Voice, "RescueWell/Sound/card_4"},
        {Kind::Voice, "RescueWell/Sound/narr_3_1"},
        {Kind::Voice, "RescueWell/Sound/narr_3_2"},
        {Kind::Voice, "RescueWell/Sound/narr_5"},
        {Kind::Voice, "RescueWell/Sound/narr_ed"},
        {Kind::Voice, "RescueWell/Sound/narr_op"},
        {Kind::Voice, "RescueWell/Sound/snd_corra_excited"},
        {Kind::Voice, "RescueWell/Sound/snd_corra_jump"},
        {Kind::Voice, "RescueWell/Sound/snd_corra_msg"},
        {Kind::Voice, "RescueWell/Sound/snd_cranby_msg"},
        {Kind::Voice, "RescueWell/Sound/snd_cranby_surprised"},
        {Kind::Voice, "RescueWell/Sound/snd_cranby_thanks"},
        {Kind::Voice, "RescueWell/Sound/snd_tarvo_msg"},
        {Kind::Voice, "RescueWell/Sound/snd_tarvo_power"},
        // Brake rescue: Wickit, Skeen on the wire, Corra with the shield, the roads, cards and
        // screens.
        {Kind::Skeleton,
         "Characters/Wickit/Wickit",
         {"1", "2", "jerk", "held", "bone:bone14", "slot:skid"}},
        {Kind::Skeleton,
         "Game/Rescue/RescueBrake/Skeletons/wickit_pull",
         {"1", "2", "panic", "bone:bone14"}},
        {Kind::Skeleton, "Game/Rescue/RescueBrake/Skeletons/wickit_stop", {"2", "panic"}},
        {Kind::Skeleton,
         "Game/Rescue/RescueBrake/Skeletons/skeen_wire",
         {"1", "2", "idle", "bone:bone17"}},
        {Kind::Skeleton,
         "Game/Rescue/RescueBrake/Skeletons/corra_shield",
         {"1", "2", "3", "idle", "bone:bone21"}},
        {Kind::Skeleton, "Game/Rescue/RescueBrake/Skeletons/corra_road", {"1", "2"}},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/bg_side"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/card_0"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/card_1"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/card_2"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/card_3"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/card_4"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/ending"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/opening"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/road_front"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/road_side"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/road_top"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/shield"},
        {Kind::Picture, "Game/Rescue/RescueBrake/Sprites/wire"},
        {Kind::Effect, "Game/Rescue/RescueBrake/Sound/snd_skeen_move"},
        {Kind::Effect, "Game/Rescue/RescueBrake/Sound/snd_wickit_brake"},
        {Kind::Effect, "Game/Rescue/RescueBrake/Sound/snd_shiled"},
        {Kind::Voice, "RescueBrake/Sound/card_0"},
        {Kind::Voice, "RescueBrake/Sound/card_1"},
        {Kind::Voice, "RescueBrake/Sound/card_2"},
        {Kind::Voice, "RescueBrake/Sound/card_3"},
        {Kind::Voice, "RescueBrake/Sound/card_4"},
        {Kind::Voice, "RescueBrake/Sound/narr_3"},
        {Kind::Voice, "RescueBrake/Sound/narr_5"},
        {Kind::Voice, "RescueBrake/Sound/narr_ed"},
        {Kind::Voice, "RescueBrake/Sound/narr_op"},
        {Kind::Voice, "RescueBrake/Sound/snd_corra_msg"},
        {Kind::Voice, "RescueBrake/Sound/snd_corra_push"},
        {Kind::Voice, "RescueBrake/Sound/snd_skeen_msg"},
        {Kind::Voice, "RescueBrake/Sound/snd_skeen_msg2"},
        {Kind::Voice, "RescueBrake/Sound/snd_skeen_power"},
        {Kind::Voice, "RescueBrake/Sound/snd_wickit_accident"},
        {Kind::Voice, "RescueBrake/Sound/snd_wickit_cry"},
        {Kind::Voice, "RescueBrake/Sound/snd_wickit_sick"},
        {Kind::Voice, "RescueBrake/Sound/snd_wickit_surprised"},
        {Kind::Voice, "RescueBrake/Sound/snd_wickit_yaho"},
        // Shared pieces the rescue steps use as they stand.
        {Kind::Template, "default/blind"},
        {Kind::Picture, "default/layer"},
        {Kind::Effect, "Sound/snd_click"},
        {Kind::Effect, "Sound/twinkle_1"},
        {Kind::Effect, "Sound/snd_jump"},
        {Kind::Effect, "Sound/Bgm/bgm_go"},
        {Kind::Effect, "Sound/Bgm/bgm_silly"},
    };
    // Returning a reference is sound because the static outlives its callers. It also spares a
    // copy of several hundred entries in each test that asks for the table.
    return table;
}

// The body is empty because the set-up comes from AssetTest. The class exists so that TEST_F can
// group these tests under a suite name of their own, which a test filter can then pick out.
class RescueAssets : public testing::AssetTest {};

// Covers the whole table in one test, so a missing file shows up here before the more specific
// tests below are worth reading. Those tests take for granted that the resources can be loaded.
TEST_F(RescueAssets, EveryPictureSkeletonTemplateAndClipLoads) {
    // The folders go along with the table because its voice rows are not complete paths until a
    // language folder is put in front.
    testing::expectAssetsLoad(rescueAssets(), kFolders);
}

// Every voice, in both languages, stands out of the line's effects and of the music.
TEST_F(RescueAssets, VoicesStandOutOfTheEffectsAndTheMusic) {
    // Loudness is a matter of comparison, so the whole table is passed and not just the voices:
    // the effect rows, among them the music under "Sound/Bgm/", are what the voices are measured
    // against.
    testing::expectVoicesStandOut(rescueAssets(), kFolders);
}

// A voice file in the Korean and the English folder for the same line, never only one.
TEST_F(RescueAssets, VoicesComeInBothLanguagesAndPicturesOnlyOnce) {
    // The kind of a row decides which rule holds for it. A Voice needs a file under both folders,
    // while a picture belongs in one place. Filing a spoken line as an Effect would therefore drop
    // the demand for its English recording.
    testing::expectVoicesInBothLanguagesAndPicturesOnce(rescueAssets(), kFolders);
}

// Every part a rig draws is a picture of the size the rig draws it at.
TEST_F(RescueAssets, EveryRigPartIsAPictureOfItsDrawnSize) {
    // No folders are needed here, since rigs are listed by whole path and have no language
    // versions.
    testing::expectRigPartsSized(rescueAssets());
}

// Releasing a charge plays "3" from the mirrored time: "3" at E - t must look like "2" at t.
TEST_F(RescueAssets, TheBackwardsChargeMirrorsTheCharge) {
    // Off the step times of attachment keys, so both sides show the same picture.
    const float times[] = {0.04f, 0.52f, 1.23f, 1.97f, 2.61f};
    // Four characters with two forms make eight rigs, and five sample times make forty pose
    // comparisons. The keys are the folder names under Change/Skeletons, so they must stay in
    // lower case as they are in the table.
    for (const char* key : {"tarvo", "skeen", "corra", "dunmo"}) {
        // The third form is left out because it has no "3" to compare: the table asks form_1 and
        // form_2 for "1", "2" and "3", but form_3 for "1" and "2".
        for (const char* form : {"form_1", "form_2"}) {
            std::string path =
                std::string("Game/Rescue/Common/Change/Skeletons/") + key + "/" + form;
            // Adds the rig's path to a failure reported further down in this pass of the loop,
            // including those raised inside expectSamePose. Without it, a message about a bone or
            // a time would not tell which of the eight rigs it came from. The trace ends with the
            // pass, so paths do not pile up.
            SCOPED_TRACE(path);
            auto rig = testing::loadRig(path);
            // An ASSERT leaves the whole test function, not just this pass of the loop. A rig that
            // fails to load therefore stops the check of the rigs after it, but it also keeps the
            // lines below from following a null pointer.
            ASSERT_NE(rig, nullptr);
            // The animation is looked up in the rig just loaded, and the pointer is used while
            // that rig is still held by the variable above. Do not carry it out of the loop body,
            // where the rig goes out of scope.
            const Animation* charge = rig->findAnimation("2");
            const Animation* back = rig->findAnimation("3");
            // Both pointers are read in the next line, so a missing animation has to end the test
            // here. The assertion covers the pair at once and does not say which of the two was
            // absent.
            ASSERT_TRUE(charge && back);
            // The mirrored time is reckoned from the charge's length alone. If the backwards
            // animation were longer or shorter, E - t would land on the wrong moment and the poses
            // would differ for a reason that has nothing to do with the keys. The comparison
            // allows for float rounding.
            ASSERT_FLOAT_EQ(charge->duration, back->duration);
            // The sample times must lie inside the charge. The largest is 2.61, so the charge has
            // to last at least that many seconds for duration - t to stay at zero or above; a
            // shorter charge would need other times.
            for (float t : times) {
                // New skeletons for each sample time, so that a pose applied at an earlier time
                // cannot linger in a bone or slot and hide a difference. They share the rig's data
                // but hold separate poses, which lets the two directions be applied side by side.
                Skeleton forward(rig), backward(rig);
                charge->apply(forward, t);
                // With a charge of 3 seconds, for example, t = 0.52 sets the forward skeleton at
                // 0.52 and this one at 3 - 0.52 = 2.48. Letting go at t can then switch to "3" at
                // that point without a visible jump.
                back->apply(backward, charge->duration - t);
                // The label goes into the failure message. std::to_string writes six decimals, so
                // the second sample reads "t=0.520000".
                testing::expectSamePose(forward, backward, "t=" + std::to_string(t));
            }
        }
    }
}

// Looping animations end where they start; wheels and rotors may have turned whole turns, the
// twelve-ray burst 30 degrees, four-pointed sparkles 90, and the wave strip one wave (100
// pixels, one local unit).
TEST_F(RescueAssets, LoopsCloseOnThemselves) {
    // Comparing the first and last pose number by number would fail for a wheel that ends one turn
    // further on, though it looks the same. These two functions tell the check, by bone name, how
    // much turn or shift leaves the picture unchanged.
    testing::LoopRepeat repeat;
    // The lambda has no written return type, so its three returns must agree on one. Keep the
    // values as floats: a plain 30 next to 90.0f would not compile.
    repeat.turn = [](const std::string& bone) {
        // Twelve equal rays repeat after 360 / 12 = 30 degrees. The match is on the start of the
        // name, so numbered bones such as "burst_2" fall under it too. A bone whose name begins
        // this way but whose picture has another symmetry would be let through with a visible
        // jump.
        if (bone.starts_with("burst")) return 30.0f;
        // Four points repeat after 360 / 4 = 90 degrees, again for names that begin with the word.
        if (bone.starts_with("sparkle")) return 90.0f;
        // The rest must come back to the same angle or to a whole number of turns away. This also
        // suits bones that do not turn, as zero turns is a whole number.
        return 360.0f;
    };
    // Here the name must match in full, unlike the prefixes above: "waves_2" would get 0, which
    // means no shift is accepted and the bone has to end at its starting place. The 1.0 must
    // follow the width of one wave if the strip is redrawn.
    repeat.shift = [](const std::string& bone) { return bone == "waves" ? 1.0f : 0.0f; };
    // The loops are listed by hand as a rig path and an animation name, because nothing in the
    // asset table says which animations repeat. One-shot animations such as the charges would
    // rightly fail here. An animation that a game starts to loop has to be added to the list, and
    // the path must be spelled as in the table.
    testing::expectLoopsClose(
        {
            {"Characters/Skeen/Skeen", "1"},
            {"Characters/Corra/Corra", "1"},
            {"Characters/Dunmo/Dunmo", "1"},
            {"Characters/Pipsa/Pipsa", "1"},
            {"Characters/Rello/Rello", "1"},
            {"Characters/Rello/Rello", "2"},
            {"Characters/Tarvo/Tarvo_drive", "1"},
            {"Characters/Skeen/Skeen_drive", "1"},
            {"Characters/Corra/Corra_drive", "1"},
            {"Characters/Dunmo/Dunmo_drive", "1"},
            {"Game/Rescue/Common/Change/Skeletons/tarvo/form_1", "1"},
            {"Game/Rescue/Common/Change/Skeletons/skeen/form_2", "1"},
            {"Game/Rescue/Common/Change/Skeletons/corra/form_3", "2"},
            {"Game/Rescue/Common/Change/Skeletons/dunmo/form_3", "2"},
            {"Game/Rescue/Common/Sticker/Skeletons/success", "1"},
            {"Game/Rescue/RescueCliff/Skeletons/back", "1"},
            {"Game/Rescue/RescueCliff/Skeletons/tarvo_pull", "2"},
            {"Game/Rescue/RescueCliff/Skeletons/tarvo_cheer", "3"},
            {"Game/Rescue/RescueCliff/Skeletons/skeen_pipsa", "1"},
            {"Game/Rescue/RescueCliff/Skeletons/skeen_pipsa", "3"},
            {"Characters/Ploomy/Ploomy", "1"},
            {"Characters/Ploomy/Ploomy", "2"},
            {"Characters/Ploomy/Ploomy", "3"},
            {"Game/Rescue/RescueConcrete/Skeletons/dunmo_drill", "2"},
            {"Game/Rescue/RescueConcrete/Skeletons/dunmo_drill", "3"},
            {"Game/Rescue/RescueConcrete/Skeletons/box", "1"},
            {"Game/Rescue/RescueConcrete/Skeletons/spray", "1"},
            {"Characters/Cranby/Cranby", "1"},
            {"Characters/Cranby/Cranby", "2"},
            {"Characters/Cranby/Cranby", "3"},
            {"Game/Rescue/RescueWell/Skeletons/corra_pod", "1"},
            {"Game/Rescue/RescueWell/Skeletons/corra_pod", "3"},
            {"Game/Rescue/RescueWell/Skeletons/corra_pod_cranby", "2"},
            {"Game/Rescue/RescueWell/Skeletons/tarvo_pulley", "2"},
            {"Characters/Wickit/Wickit", "1"},
            {"Characters/Wickit/Wickit", "2"},
            {"Game/Rescue/RescueBrake/Skeletons/wickit_pull", "2"},
            {"Game/Rescue/RescueBrake/Skeletons/skeen_wire", "2"},
            {"Game/Rescue/RescueBrake/Skeletons/corra_shield", "1"},
            {"Game/Rescue/RescueBrake/Skeletons/corra_shield", "3"},
            {"Game/Rescue/RescueBrake/Skeletons/corra_road", "1"},
        },
        repeat);
}

// Every animation of a rig keys what the others move, so switching animations without a setup
// pose leaves nothing behind (Tarvo's hand-drawn rig has its own test).
TEST_F(RescueAssets, SwitchingAnimationsLeavesNothingBehind) {
    // The second argument lists the rigs to leave out, spelled as in the table. Adding one there
    // removes its protection: a bone moved by "2" and not keyed in "1" would then keep its last
    // position after the switch without this test noticing.
    testing::expectSwitchingLeavesNothingBehind(rescueAssets(), {"Characters/Tarvo/Tarvo"});
}

// ---- Screens to look at ------------------------------------------------------------------

class RescueScreens : public testing::ArtScreens {};

// Builds the screen in two stages, with the stickers still to be placed and then with two of them
// done. gtest makes a new fixture for each test, so the screen starts without anything from
// another test.
TEST_F(RescueScreens, StickerStep) {
    picture("Game/Rescue/Common/Sticker/Sprites/bg", 512, 307);
    // The outlines carry the order number 1 and the small stickers 2, so a sticker is drawn over
    // an outline it is dragged across. The background has none and lies below both.
    picture("Game/Rescue/Common/Sticker/Sprites/outline_tarvo", 437, 265.5, 1);
    picture("Game/Rescue/Common/Sticker/Sprites/outline_skeen", 771.5, 330, 1);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_tarvo_small", 180, 100, 2);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_skeen_small", 420, 100, 2);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_corra_small", 640, 100, 2);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_dunmo_small", 860, 100, 2);
    rig("Characters/Rello/Rello", "1", 0.3f, 120, 250);
    // The points are spots where the scene is expected to show something: the first two fall on
    // the outlines of Tarvo and Skeen, the third on Rello. Move a point along with its picture
    // when the layout changes.
    shoot("sticker_step", {{437, 330}, {771, 400}, {120, 330}});
    // There is no clear() before this, so the second shot builds on the first and keeps its
    // background. The order number 20 puts the success effect above the outlines at 1 and the
    // stickers at 2.
    rig("Game/Rescue/Common/Sticker/Skeletons/success", "1", 0.4f, 512, 470, 20);
    // The driving rigs stand at the same positions as the outlines above, (437, 265.5) and (771.5,
    // 330). If an outline moves, its rig has to move with it, or the preview shows the vehicle
    // beside its place.
    rig("Characters/Tarvo/Tarvo_drive", "1", 0.2f, 437, 265.5);
    rig("Characters/Skeen/Skeen_drive", "1", 0.2f, 771.5, 330);
    rig("Characters/Rello/Rello", "2", 0.35f, 120, 250);
    shoot("sticker_step_done", {{437, 330}, {771, 420}, {512, 470}});
}

TEST_F(RescueScreens, CastAndStickers) {
    // The order number -1 keeps the plain layer behind the characters, which are added without a
    // number of their own.
    picture("default/layer", 512, 307, -1);
    rig("Characters/Tarvo/Tarvo", "1", 0.3f, 170, 330);
    rig("Characters/Skeen/Skeen", "1", 0.3f, 500, 330);
    rig("Characters/Corra/Corra", "1", 0.3f, 830, 330);
    rig("Characters/Dunmo/Dunmo", "1", 0.3f, 170, 30);
    rig("Characters/Pipsa/Pipsa", "1", 0.3f, 460, 30);
    // Pipsa appears twice, in "1" and in "3", so the two moods can be compared side by side. This
    // second one has no point of its own in the shot below, which lists six points for seven rigs.
    rig("Characters/Pipsa/Pipsa", "3", 0.5f, 640, 30);
    rig("Characters/Rello/Rello", "1", 0.3f, 860, 30);
    shoot("cast", {{170, 400}, {500, 430}, {830, 420}, {170, 100}, {460, 90}, {860, 130}});
    // Takes the cast off before the stickers are laid out. Otherwise the characters would remain
    // in the second shot, and its points could land on them instead of on the stickers.
    clear();
    picture("default/layer", 512, 307, -1);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_tarvo", 200, 450);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_skeen", 520, 450);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_corra", 840, 450);
    picture("Game/Rescue/Common/Sticker/Sprites/outline_tarvo", 200, 150);
    picture("Game/Rescue/Common/Sticker/Sprites/outline_dunmo", 520, 150);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_dunmo", 840, 150);
    // The three points sit on the centres of the Tarvo, Skeen and Dunmo stickers. The two outlines
    // and the Corra sticker are there to be looked at and have no point.
    shoot("stickers", {{200, 450}, {520, 450}, {840, 150}});
}

TEST_F(RescueScreens, Cards) {
    picture("Game/Rescue/RescueCliff/Sprites/bg_sky", 512, 307, -1);
    for (int i = 0; i < 5; ++i) {
        std::string path = "Game/Rescue/RescueCliff/Sprites/card_" + std::to_string(i);
        // The centres run 110, 310, 510, 710 and 910, so the five cards stand in one row about the
        // middle of the screen. The order number 0 has to be written out because the two scales
        // come after it in the argument list.
        picture(path.c_str(), 110 + 200 * i, 307, 0, 50, 50);
    }
    // Checks the two outer cards and the middle one, at i = 0, 2 and 4. These x values come from
    // 110 + 200 * i and must be changed together with it.
    shoot("cards", {{110, 307}, {510, 307}, {910, 307}});
}

TEST_F(RescueScreens, OpeningAndEnding) {
    picture("Game/Rescue/RescueCliff/Sprites/opening", 512, 307);
    // A full-screen picture centred at (512, 307) covers the screen, so the point is chosen off
    // centre, on a detail of the drawing. It belongs to this picture: a redrawn opening may need
    // another one.
    shoot("opening", {{680, 100}});
    clear();
    picture("Game/Rescue/RescueCliff/Sprites/ending", 512, 307);
    shoot("ending", {{210, 150}, {420, 360}});
}

// Shows the three steps of the cliff rescue that are its own, with two shots for the last. Between
// shots the scene is cleared, as each has its own background and positions.
TEST_F(RescueScreens, CliffSteps) {
    picture("Game/Rescue/RescueCliff/Sprites/bg_road", 512, 307);
    rig("Characters/Skeen/Skeen", "2", 0.3f, 228, 250);
    rig("Characters/Tarvo/Tarvo", "2", 0.1f, 700, 60);
    // Both points lie above the rigs' own positions, at y 330 for Skeen placed at 250 and y 150
    // for Tarvo placed at 60. A rig is placed by its origin, and its body reaches up from there.
    shoot("step1_road", {{228, 330}, {700, 150}});
    clear();

    picture("Game/Rescue/RescueCliff/Sprites/bg_cliff", 512, 307);
    rig("Game/Rescue/RescueCliff/Skeletons/back", "1", 0.5f, 0, 0, 1);
    // Tarvo backs up to the edge, his boom over the sea; the rope hangs from its tip.
    rig("Game/Rescue/RescueCliff/Skeletons/tarvo_pull", "2", 0.3f, 470, 334, 10, -kScale, kScale);
    // The x scale is the usual one while the y scale is cut to 0.6, which shortens the rope
    // without making it thinner. Its order number 5 puts it over the backdrop rig at 1, but behind
    // Tarvo at 10 and Pipsa at 12.
    picture("Game/Rescue/RescueCliff/Sprites/rope", 638, 470, 5, kScale, kScale * 0.6f);
    rig("Characters/Pipsa/Pipsa", "1", 0.3f, 634, 220, 12);
    shoot("step3_cliff", {{470, 420}, {634, 290}});
    clear();

    picture("Game/Rescue/RescueCliff/Sprites/bg_sky", 512, 307);
    // The negative x scale mirrors the rig from left to right and leaves its height alone, so
    // Tarvo faces the other way without a second set of drawings.
    rig("Game/Rescue/RescueCliff/Skeletons/tarvo_cheer", "3", 0.3f, 560, 86, 10, -kScale, kScale);
    // The arrow marks the spot to fly to. Its x of 220 is the one the carrying rig has in the next
    // shot, so the two values belong together.
    picture("Game/Rescue/RescueCliff/Sprites/arrow", 220, 200, 5);
    rig("Game/Rescue/RescueCliff/Skeletons/skeen_pipsa", "1", 0.3f, 800, 380, 12);
    shoot("step5_sky", {{220, 200}, {800, 450}, {560, 160}});
    clear();
    picture("Game/Rescue/RescueCliff/Sprites/bg_sky", 512, 307);
    // Time 1.45 is late enough in "2" to show Pipsa let down, and the rig now hangs over the
    // arrow's x instead of at 800.
    rig("Game/Rescue/RescueCliff/Skeletons/skeen_pipsa", "2", 1.45f, 220, 272, 12);
    rig("Game/Rescue/RescueCliff/Skeletons/tarvo_cheer", "3", 0.3f, 560, 86, 10, -kScale, kScale);
    // The point is at y 110, well below the rig's origin at 272, because it looks for Pipsa on the
    // ground and not for Skeen in the air. Nothing follows in this test, so no clear() is needed.
    shoot("step5_dropped", {{220, 110}});
}

// One shot per character, with the three forms side by side over that character's background and
// the progress bar above them.
TEST_F(RescueScreens, Transformations) {
    for (const char* key : {"tarvo", "skeen", "corra", "dunmo"}) {
        std::string sprites = "Game/Rescue/Common/Change/Sprites/";
        std::string base = std::string("Game/Rescue/Common/Change/Skeletons/");
        std::string bg = sprites + "bg_" + key;
        // The background's left edge at the screen's left, as at the start of its scroll.
        picture(bg.c_str(), 2995 / 2.0f, 307);
        // The joined string is a temporary that lives until the end of this statement, so the
        // pointer from c_str() is good for the call and must not be kept longer. The path for the
        // background is used the same way but has a name.
        rig((base + key + "/form_1").c_str(), "2", 1.9f, 180, 140);
        // The second form is drawn at a scale of 80 in both directions so that it fits between its
        // neighbours at 180 and 830.
        rig((base + key + "/form_2").c_str(), "1", 0.3f, 500, 140, 10, 80, 80);
        rig((base + key + "/form_3").c_str(), "2", 0.3f, 830, 140, 5);
        picture((sprites + "progress_frame").c_str(), 512, 560, 20);
        // Draws the bar 60 percent full with its left end kept in place. Scaling shrinks it about
        // its centre, so the centre must move left by half of the missing 40 percent, 548 * 0.2 =
        // 109.6, to 402.4. A full bar starts at 512 - 274 = 238, and the shortened one at 402.4 -
        // 164.4 = 238 as well. For another fill f the factor is (1 - f) / 2.
        picture((sprites + "progress_bar").c_str(), 512 - 548 * 0.2f, 560, 21, kScale * 0.6f,
                kScale);
        // Putting the key into the name gives the four shots separate names, from change_tarvo to
        // change_dunmo. The first three points fall on the forms and the last on the progress bar.
        shoot(std::string("change_") + key, {{180, 230}, {500, 230}, {820, 230}, {512, 560}});
        // Needed inside the loop: the next character's background and rigs take the same places,
        // and the previous ones would otherwise still be in the scene beneath or among them.
        clear();
    }
}

}  // namespace
}  // namespace lw
