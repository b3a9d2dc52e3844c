# SPDX-License-Identifier: MIT
# The sample scenes by name: scenes/NAME.png is each one's picture. Read by
# the native build, which makes the scenes, and by the web build, which
# puts them on the site.
set(TRICKLEWORKS_SAMPLE_SCENES vessels hourglass funnel staircase pinboard cup)
