// SPDX-License-Identifier: MIT
// The console texts the start-up paths write, assembled for comparison.
#pragma once

#include <string>

namespace tw::testing {

// Puts together fixed console text for byte-for-byte comparison with what the program prints, so
// spelling, doubled spaces and blanks at line ends are part of the expected result. The functions
// keep no state and return a new string on each call. The horizontal line is 78 characters but 234
// bytes long, as each character takes three bytes in UTF-8, and it has no line end of its own; the
// texts that use it add one.
inline std::string Rule() {
  std::string rule;
  for (int i = 0; i < 78; ++i) rule += "\xE2\x94\x80";  // U+2500 in UTF-8
  return rule;
}

// Ends with a line break after the horizontal line, so the text that follows can be appended
// without a separator.
inline std::string Banner() {
  return "Trickleworks  v2.9 no crt\n" + Rule() + "\n";
}

// Both lines carry their own line end, so this too can be joined directly to its neighbours.
inline std::string DefaultBackgroundLines() {
  return "Type Trickleworks /? for help\nUsing default background : empty frame\n";
}

// Has no line end, because the answer is typed on the same line. Being inline, it is one variable
// shared by the files that include this header.
inline const char* kPrompt = "Amount of moleculae (max 10000, ENTER=1000) ?";

// The two leading line breaks set the text apart from whatever was printed before it. The compiler
// joins the neighbouring literals with nothing in between, so each line needs its own line break,
// and the blank before the first one counts in a comparison.
inline std::string Credits() {
  return "\n\n"
         "Programmers need food too, you know, so if you liked this program, buy \n"
         "a donut (a nice one please, and not too greasy), and send it\n"
         "to me, at:\n"
         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n"
         "  The Trickleworks Team\n"
         "  12 Nowhere Lane, Flat 0\n"
         "  Imaginary Bay  00000\n"
         "  Republic of Elsewhere\n";
}

// One string for the whole help, across both key prompts: a comparison fits only output captured
// after both keys were pressed. The waiting itself adds no text, so the next page follows directly
// on the prompt's line end. The literals are joined first and the horizontal line is added to
// them, which makes the result a std::string; a line break and an empty line close it.
inline std::string HelpPages() {
  return " The Trickleworks simulates a water-like substance falling on (or in) objects.\n"
         " It uses a fairly simple trick, but it looks nice (it's not what real water\n"
         " is supposed to look like).\n"
         "\n"
         " Again, this is NOT water! So stop bugging me about it, people. If I may, \n"
         " I will paraphrase some educated people who said something about AI, like this:\n"
         " This water simulation is no more water than a computer simulation of an\n"
         " explosion is in itself an explosion.\n"
         "\n"
         "Usage:\n"
         " With no parameters, an empty frame is drawn as background.\n"
         " Othervise, the first parameter is taken as the background filename.\n"
         " /? gives this screen.\n"
         "\n"
         "Press a key to see runtime controls...\n"
         "Controls:\n"
         " ESC exit the program\n"
         " ENTER reset water (not the image)\n"
         " s   speaker sound on/off\n"
         " +   increase moleculae number\n"
         " -   decrease moleculae number\n"
         " c   change the first 100 moleculae's color to brown - don't ask why\n"
         " h   moleculae change color when hit\n"
         " b   boil mode\n"
         " g   gass mode\n"
         " f   become fire (when reset, comes from cursor x position)\n"
         " a   fix palette for fire\n"
         " L   start line\n"
         " l   line to\n"
         " p   pause simulation\n"
         " n   next step in pause mode\n"
         " use cursor keys to draw arround (SPACE draw, BSP erase)\n"
         " or use mouse (bt1 draw, bt2 erase)\n"
         "\n"
         "Press a key to find about some cool stuff in here...\n"
         "\n"
         "Cool stuf: (at least as far as you ask me)\n"
         " In boil mode, if you set up some connected vassels, the water levels will\n"
         " (eventually... maybe sooner if you have a fast PC, but my APS professor would\n"
         " disagree on that one) level with each other.\n"
         "\n"
         " In gass mode, the gass will 'push' itself through ,say, a pipe system you\n"
         " care to draw (again, it will come out eventually...)\n"
         "\n"
         " One molecula is flashing red and orange, so you can follow it arround, and\n"
         " wittness the joys of brownian motion. Note - no explicit Random function is\n"
         " used in the simulation, not even in setting the starting positions!\n"
         "\n"
         " Hmm... given the slowness of the problem, and the abondant use of the word\n"
         " 'eventually', this program could have a second name:\n"
         "  It WILL happen... eventually...  :)\n"
         "\n"
         "\n" +
         Rule() + "\n\n";
}

}  // namespace tw::testing
