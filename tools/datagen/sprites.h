// The sprite pictures, each modelled as it shows on the screen and returned in file order (a
// sprite drawn "up" is stored upside down, the clouds turned by a half turn).
#pragma once

#include "image.h"

namespace zx::datagen {

// Helicopter frame seen from above, nose up the screen; `rotorTurn` turns the main rotor (in
// quarter turns, 0..1 covers the four-bladed rotor's whole cycle).
Image helicopterFrame(double rotorTurn);

Image enemyGunship();      // "ob5.vcx"
Image enemyInterceptor();  // "orb13.vcx"
Image enemyJet();          // "jet1.vcx"
Image enemyBomber();       // "orb12.vcx"
Image enemyOrb();          // "orb6.vcx"
Image tank();              // "tank1.vcx"

// Explosion frames for the blast sequence and the ground targets: `kind` 0..4 the
// "orb12ex1".."orb12ex5" sequence, 5 and 6 the "orb12cb1"/"orb12cb2" fireballs, 7 "orblowup".
Image explosion(int kind);
Image smoke(int kind);    // 0..2: "smoke1".."smoke3"
Image clouds();           // "clouds.vcx"
Image flakBurst();        // "orb1.vcx"
Image groundToAir();      // "grnd2air.vcx"
Image missile();          // "m1.vcx"
Image impact(int frame);  // 0..3: "b1".."b4"
Image tracer();           // "bul1.vcx"

}  // namespace zx::datagen
