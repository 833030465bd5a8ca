# A text file for Windows users: @VERSION@ filled in, CRLF line ends.
# Run with -DIN= -DOUT= -DVERSION=.
file(READ ${IN} text)
string(CONFIGURE "${text}" text @ONLY)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
