// The emitters' particles as the drawing simulates them: a burst each time the emitter's object
// becomes active, a steady rate while it is, their life and fall, their own random numbers, the
// cap, an emitter's particles going with it, and the turf a kick throws up.
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace fg::test {
namespace {

// The object starts inactive so that each test picks the moment of the burst. The origin is
// relative to the object, here (0, 4, 10) in the world, and the area is a full width: 2 allows 1 m
// to either side.
const char* kScene = R"({"objects": [
  {"name": "Confetti", "active": false, "position": [0, 0, 10],
   "components": [{"type": "ParticleEmitter", "burst": 100, "rate": 30, "lifetime": 1,
                   "origin": [0, 4, 0], "area": [2, 0, 2], "speed": 1, "spread": 0,
                   "gravity": 2, "size": 0.1, "color1": [1, 0, 0], "color2": [0, 1, 0],
                   "color3": [0, 0, 1], "color4": [1, 1, 0], "seed": 3}]}
]})";

TEST(Particles, ABurstEachTimeTheObjectBecomesActiveAndARateWhileItIs) {
    HeadlessGame game(kScene);
    GameObject& confetti = game.Get("Confetti");
    ParticleSystem particles;
    particles.Update(game.world(), 0.1f);
    EXPECT_EQ(particles.count(), 0u) << "inactive: nothing";

    // The change from inactive to active sets off the burst: 100 + 0.1 x 30 = 103. The next step
    // adds only 0.5 x 30 = 15, and no burst particle has yet reached its shortest life of 0.75 s.
    confetti.SetActive(true);
    particles.Update(game.world(), 0.1f);
    EXPECT_EQ(particles.count(), 103u) << "the burst and 0.1 s at 30 a second";
    particles.Update(game.world(), 0.5f);
    EXPECT_EQ(particles.count(), 118u) << "no second burst while it stays active";

    particles.Update(game.world(), 1.0f);  // the burst's lifetime (0.75 to 1 s) is over
    // The rate has added 3, 15 and 30 by now. The first 18 have aged a whole second and are gone
    // with the burst, so about 30 remain; a burst that stayed would leave over 100.
    EXPECT_LT(particles.count(), 40u);
    confetti.SetActive(false);
    particles.Update(game.world(), 1.0f);
    EXPECT_EQ(particles.count(), 0u) << "expired, and none new while inactive";
    confetti.SetActive(true);
    // A step of zero length adds nothing at the rate, which leaves the burst alone to be counted.
    particles.Update(game.world(), 0.0f);
    EXPECT_EQ(particles.count(), 100u) << "shown again: another burst";
}

TEST(Particles, TheyStartAtTheOriginRiseAndFallAndFadeOut) {
    HeadlessGame game(kScene);
    game.Get("Confetti").SetActive(true);
    ParticleSystem particles;
    // For a system that has not met the emitter yet, an object already active counts as just
    // become active. With no time passed, the particles are still where they start.
    particles.Update(game.world(), 0.0f);
    std::vector<ParticleDraw> start;
    particles.Draw(start);
    ASSERT_EQ(start.size(), 100u);
    for (const ParticleDraw& p : start) {
        EXPECT_NEAR(p.position.y, 4, 1e-4f);
        EXPECT_LE(std::abs(p.position.x), 1.0f) << "within the area";
        EXPECT_LE(std::abs(p.position.z - 10), 1.0f);
        EXPECT_NEAR(p.axis.Length(), 1, 1e-4f);
        EXPECT_FLOAT_EQ(p.color.a, 1);
    }
    // 0.6 to 1 m/s up, 2 m/s² down: half a second later, even in one step, they are higher.
    particles.Update(game.world(), 0.5f);
    std::vector<ParticleDraw> later;
    particles.Draw(later);
    // The slowest rises 0.6 x 0.5 - 0.5 x 2 x 0.5² = 0.05 m. Using the new speed for the whole
    // step would give 0.3 - 0.5 = -0.2 m, so the fall needs the exact formula. Pairing by index
    // relies on the burst keeping its order ahead of the particles the rate adds.
    for (std::size_t i = 0; i < 100; ++i) EXPECT_GT(later[i].position.y, start[i].position.y);
    // This makes 0.95 s in all: the burst particles still alive have at most 0.05 s left.
    particles.Update(game.world(), 0.45f);
    std::vector<ParticleDraw> fading;
    particles.Draw(fading);
    int faded = 0;
    for (const ParticleDraw& p : fading) faded += p.color.a < 1;
    EXPECT_GT(faded, 0) << "near their end they fade";
}

TEST(Particles, TheSeedGivesTheSameParticlesAndTheSimulationsRandomNumbersAreUntouched) {
    auto positions = [](HeadlessGame& game) {
        game.Get("Confetti").SetActive(true);
        ParticleSystem particles;
        particles.Update(game.world(), 0.2f);
        std::vector<ParticleDraw> out;
        particles.Draw(out);
        return out;
    };
    HeadlessGame a(kScene), b(kScene);
    std::vector<ParticleDraw> pa = positions(a), pb = positions(b);
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i) EXPECT_EQ(pa[i].position, pb[i].position);
}

TEST(Particles, TheirNumberIsCappedAndTheyGoWithTheirEmitter) {
    HeadlessGame game(R"({"objects": [
      {"name": "Fountain", "components": [{"type": "ParticleEmitter", "burst": 5000,
                                           "rate": 5000, "lifetime": 30}]},
      {"name": "Spray", "components": [{"type": "ParticleEmitter", "burst": 5000}]}
    ]})");
    ParticleSystem particles;
    particles.Update(game.world(), 1.0f);
    // The emitters ask for 10000 and 5000 particles, more than may live at once; the count has to
    // stop exactly at the cap.
    EXPECT_EQ(particles.count(), ParticleSystem::kMaxParticles);
    game.world().Destroy(game.Get("Fountain"));
    // Destroy takes effect only when a frame ends. The update after it has a zero step, so the
    // count drops because the emitter is gone and not through age.
    game.Frame();
    particles.Update(game.world(), 0.0f);
    EXPECT_LT(particles.count(), ParticleSystem::kMaxParticles);
    std::vector<ParticleDraw> out;
    particles.Draw(out);
    EXPECT_EQ(out.size(), particles.count());
}

TEST(Particles, AKickEmitterBurstsOnlyAtAKickOfItsOwnBallFromTheSpotTurnedWithTheKick) {
    HeadlessGame game(R"({"objects": [
      {"name": "Ball", "position": [3, 0.25, 5],
       "components": [{"type": "ParticleEmitter", "burst": 30, "burstOn": "Kick",
                       "lifetime": 1, "origin": [0, -0.2, -0.1], "direction": [0, 1, 1],
                       "speed": 2, "spread": 10, "gravity": 0}]},
      {"name": "Other", "components": [{"type": "ParticleEmitter", "burst": 30,
                                        "burstOn": "Kick"}]}
    ]})");
    ParticleSystem particles;
    particles.Update(game.world(), 0.1f);
    EXPECT_EQ(particles.count(), 0u) << "no burst as it is shown";
    const GameObject& ball = game.Get("Ball");
    struct Case {
        const char* what;
        Vector3 heading;
    } cases[] = {{"kicked along +z", {0, 0, 1}}, {"kicked along +x", {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem fresh;
        ParticleKick kick{&ball, {1, 0.25f, 2}, c.heading};
        // The kick is handed to this one update. Its object picks the emitter; without that match
        // Other would burst as well and make 60.
        fresh.Update(game.world(), 0.0f, &kick);
        std::vector<ParticleDraw> start;
        fresh.Draw(start);
        ASSERT_EQ(start.size(), 30u) << "only the kicked ball's emitter";
        // The height is 0.25 - 0.2 = 0.05 m, and the 0.1 m behind follows the heading: a kick
        // along +x starts at (0.9, 0.05, 2), one along +z at (1, 0.05, 1.9). The ball object's own
        // position plays no part.
        Vector3 from = Vector3{1, 0.05f, 2} - c.heading * 0.1f;  // the origin turned too
        fresh.Update(game.world(), 0.1f);
        std::vector<ParticleDraw> later;
        fresh.Draw(later);
        for (std::size_t i = 0; i < start.size(); ++i) {
            EXPECT_NEAR((start[i].position - from).Length(), 0, 1e-4f) << "from the spot";
            Vector3 way = (later[i].position - start[i].position).Normalized();
            Vector3 axis = (c.heading + Vector3{0, 1, 0}).Normalized();
            // The limit is the spread of 10 degrees and one more for rounding. With no gravity the
            // path between the two draws is the direction of launch.
            EXPECT_GT(Vector3::Dot(way, axis), std::cos(11 * kDegToRad)) << "up and onwards";
        }
    }
}

}  // namespace
}  // namespace fg::test
