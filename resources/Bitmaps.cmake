# The artwork's resource ids and files, one pair a line. vocoder.rc numbers the
# same files for Windows; the Linux module gets them compiled in.
set(VOCODER_BITMAPS
  202 title.bmp
  203 led.bmp
  204 bandcount.bmp
  205 rocker.bmp
  206 track.bmp
  207 synhandle.bmp
  208 knob_pan.bmp
  209 knob_freq.bmp
  210 separator.bmp
  211 rowlabels.bmp
  212 volhandle.bmp
  213 headers.bmp)
