/*
 * Describes the stadium component as data: each field is paired with its name, a help text and,
 * where one applies, a range or a list of names. Nothing here draws or simulates.
 * RegisterEngineTypes calls Type() and puts the address of the result into the TypeRegistry, where
 * it is found by the name "Stadium".
 */
#include "platform/stadium.h"

namespace fg {

const TypeInfo& Stadium::Type() {
    // Built on the first call and kept until the program ends. The registry stores only a pointer
    // to it, so a description made anew on each call would leave that pointer dangling.
    static const TypeInfo type =
        TypeBuilder<Stadium>("Stadium",
                             "The stands, crowd, advertising boards and floodlights around the "
                             "pitch, and the time of day; only the window reads it, nothing of it "
                             "collides.")
            .Field("standColor", &Stadium::standColor, "the concrete of the stands and towers")
            .Field("seatColor", &Stadium::seatColor, "the seats")
            .Field("seatColor2", &Stadium::seatColor2, "the seats of every fourth row")
            .Field("roofColor", &Stadium::roofColor, "the roofs over the stands")
            .Field("crowdDensity", &Stadium::crowdDensity,
                   "share of the seats taken (the quality tier may lower it further)", "",
                   Between(0, 1))
            .EnumField("timeOfDay", &Stadium::timeOfDay, {"Day", "Dusk", "Night"},
                       "the light: Day's sun, Dusk's low warm sun, or Night's floodlights under a "
                       "dark sky with stars")
            .Field("boardTexts", &Stadium::boardTexts,
                   "texts of the advertising boards, in turn along each line of boards; none: "
                   "the app's product name and the title it promotes")
            .Field("boardColor", &Stadium::boardColor, "the boards' ground")
            .Field("boardTextColor", &Stadium::boardTextColor, "the boards' letters")
            .Field("cheerOn", &Stadium::cheerOn,
                   "the crowd rises and jumps each time this object becomes active (the goal's "
                   "celebration)")
            .Field("seed", &Stadium::seed, "the same seed gives the same crowd", "", AtLeast(0))
            .Build();
    return type;
}

}  // namespace fg
