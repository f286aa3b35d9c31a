# Every value a build can change about what the programs say about their maker.
# They reach the code through generated headers (quotebuildsettings.h, eyesbuildsettings.h);
# nothing else in the tree repeats them. Override with -DNAME=value at configure time.

# Quote viewer
set(APHOREL_PRODUCT "Aphorel" CACHE STRING "Product name of the quote viewer")
set(APHOREL_MAKER "Kestrova" CACHE STRING "Maker's name")
set(APHOREL_VERSION "1.1" CACHE STRING "Version shown in the About window")
set(APHOREL_EMAIL "quotes@kestrova.example.com" CACHE STRING "Contact e-mail address")
set(APHOREL_WEB "https://www.kestrova.example.com/aphorel/" CACHE STRING "Web page address")
set(APHOREL_POSTAL "Kestrova, P.O. Box 1411, Springfield, ST 00000" CACHE STRING "Postal address, one line")
set(APHOREL_COPYRIGHT1 "Copyright (C) 1996-1997 Kestrova" CACHE STRING "First copyright line")
set(APHOREL_COPYRIGHT2 "All rights reserved." CACHE STRING "Second copyright line")
set(APHOREL_EGG_QUOTE "The only way to have a friend is to be one." CACHE STRING "Hidden message: quotation")
set(APHOREL_EGG_AUTHOR "Ralph Waldo Emerson" CACHE STRING "Hidden message: its author")
set(APHOREL_DESKTOP_ID "com.example.kestrova.Aphorel" CACHE STRING "Reverse-DNS id of the quote viewer")

# Desktop eyes
set(GLOWERBOX_PAYEE_NAME "Kestrova Software" CACHE STRING "Payee of the order form")
set(GLOWERBOX_PAYEE_ADDRESS1 "P.O. Box 1411" CACHE STRING "Payee address, first line (post-office box)")
set(GLOWERBOX_PAYEE_ADDRESS2 "Springfield, ST 00000, USA" CACHE STRING "Payee address, second line (city, state, code, country)")
set(GLOWERBOX_EMAIL1 "eyes@kestrova.example.com" CACHE STRING "First contact e-mail address of the eyes")
set(GLOWERBOX_EMAIL2 "kestrova@example.org" CACHE STRING "Second contact e-mail address of the eyes")
set(GLOWERBOX_WEB "https://www.kestrova.example.com/" CACHE STRING "Maker's web site shown by the eyes")
set(GLOWERBOX_DESKTOP_ID "com.example.kestrova.Glowerbox" CACHE STRING "Reverse-DNS id of the desktop eyes")
