/*
 * Builds the eyes program's string texts at compile time, each a JoinText call that joins literals
 * and build-setting strings into a FixedText whose size() excludes the terminator.
 * PersonalizeOffer and OrderFormPayment take the payee name and both address lines from
 * BuildSettings; every other text is fixed literals. Two static_asserts compare all eight sizes
 * with LoadBufferSize, so a payee block that is too long stops the build instead of being cut
 * short when loaded. CR LF pairs count as two characters each towards these sizes.
 */
#pragma once

#include "eyesbuildsettings.h"
#include "fixedtext.h"

namespace glowerbox {

// The texts of the eyes program's string table (ids 1 to 8), with CR LF line breaks.
// They are assembled at compile time so that the payee block, which comes from the build
// settings, can be checked against the sizes the sheet and the order form allow.
namespace EyesStrings {

// 1: the game's description (Tumbrix page, first part); ends without a line break.
inline constexpr auto GameDescription = JoinText(
    "Tumbrix is the falling-blocks game for Windows that everybody is talking about! "
    "Bright 256-colour graphics, crisp sound effects, catchy music, lively animations, and a "
    "choice of colourful backgrounds. Pick your own starting level and difficulty, and keep an "
    "eye out for the special pieces!\r\n"
    "\r\n"
    "A fully functional basic version of Tumbrix is free over the internet. Play it for as long "
    "as you like, without any obligation.");

// 2: where to get the game (Tumbrix page, second part); begins with two line breaks.
inline constexpr auto GameDownloadPlaces = JoinText(
    "\r\n"
    "\r\n"
    "Download the free version from:\r\n"
    "\r\n"
    "Nimbus Online: Game Publishers B forum (GO BLOCKGAMES), library 17 \"Puzzle Games\"\r\n"
    "ftp://ftp.example.com/pub/games/windows/tumbrix.zip\r\n"
    "http://www.example.com/tumbrix/download.html\r\n"
    "ftp://ftp.example.net/pub/win95/games/puzzle/\r\n"
    "http://games.example.net/shareware/tumbrix.html\r\n"
    "ftp://ftp.example.org/mirrors/winsite/win95/games/\r\n"
    "http://www.example.org/~blocks/download/\r\n"
    "ftp://archive.example.com/pub/msdos/win3/games/\r\n"
    "\r\n"
    "If you cannot find the file at any of these places, don't give up: search for the word "
    "\"Tumbrix\" with your favourite Web search engine, and it is sure to turn up somewhere.\r\n");

// 3: the offer (Personalize page, second part); ends without a line break.
inline constexpr auto PersonalizeOffer = JoinText(
    "If you (or your kids) are really enjoying Glowerkin '95, consider obtaining individually "
    "personalized copies of Glowerkin '95. Glowerkin '95 is the perfect low-cost hi-tech gift "
    "for the 90's and beyond.\r\n"
    "\r\n"
    "Personalized copies of Glowerkin '95 are only U.S.$ 4.00 each. There is a $2.00 shipping "
    "and handling fee for orders sent by snail-mail. You can save the $2.00 fee if you choose to "
    "recieve your personalized copies by e-mail.\r\n"
    "\r\n"
    "Click on the button below to view an order form. Print out and send the form or just send "
    "your cheque to\r\n"
    "\r\n",
    BuildSettings::PayeeName, ",\r\n", BuildSettings::PayeeAddressLine1, ",\r\n", BuildSettings::PayeeAddressLine2,
    ".\r\n"
    "\r\n"
    "with the following information:\r\n"
    "(1) Your return address or email address.\r\n"
    "(2) Number of copies ordered with a list of names to personalize with.\r\n"
    "(3) Disk size preference (3.5 inch or 5-1/4 inch), if applicable.\r\n"
    "\r\n"
    "What are you waiting for? Get a copy for every kid in your family including yourself !");

// 4: the greeting (Personalize page, first part); ends with two line breaks.
inline constexpr auto PersonalizeGreeting = JoinText(
    "Delight a Child !! Surprise an Adult !! Be the envy of all your friends !! Or just indulge "
    "yourself !! \r\n"
    "\r\n"
    "Order a personalized copy of Glowerkin '95 today !!\r\n"
    "\r\n");

// 5 to 8: the order form, laid out for 63 columns.
inline constexpr auto OrderFormHeading = JoinText("Ordering Personalized copies of Glowerkin '95\r\n"
                                                  "---------------------------------------------\r\n"
                                                  "Personalized copies of Glowerkin '95 are U.S.$4.00 for each \r\n"
                                                  "uniquely personalized copy. To order personalized copies, \r\n"
                                                  "please fill out the following information:\r\n"
                                                  "\r\n"
                                                  "Today's Date:__________________________________________________\r\n"
                                                  "\r\n"
                                                  "I got Glowerkin '95 from:______________________________________\r\n"
                                                  "\r\n");

// The runs of spaces align the Yes/No column in fixed-width print, so a change to one line's
// spacing shifts that column for that line only.
inline constexpr auto OrderFormNames = JoinText("                                       If name does not fit,\r\n"
                                                "  Name to personalize with:          is a nickname acceptable?\r\n"
                                                "\r\n"
                                                "(1)_________________________         ( )Yes Nickname:__________\r\n"
                                                "                                     ( )No\r\n"
                                                "(2)_________________________         ( )Yes Nickname:__________\r\n"
                                                "                                     ( )No\r\n"
                                                "(3)_________________________         ( )Yes Nickname:__________\r\n"
                                                "                                     ( )No\r\n"
                                                "(Use the back of this page to list more names).\r\n"
                                                "\r\n"
                                                "Total Number of Copies Ordered: ______ x $4.00 each = _________\r\n"
                                                "\r\n");

// Ends after the Address line's CR LF; OrderFormPayment opens with a line break and an indented
// underline that reads as a second address line when the parts follow one another.
inline constexpr auto OrderFormDelivery = JoinText(
    "[ ] Send my order through e-mail. My E-mail program can \r\n"
    "    receive file attachments. No shipping and handling charge.\r\n"
    "    \r\n"
    "    Email address:_____________________________________________\r\n"
    "\r\n"
    "[ ] Send my order by regular mail. Shipping & handling: \r\n"
    "    1-8 copies:$2; 8-16 copies:$3; 16-48 copies $4. Ship to:\r\n"
    "\r\n"
    "    Name:______________________________________________________\r\n"
    "\r\n"
    "    Address:___________________________________________________\r\n");

// PayeeName appears twice here and each address line once, so every character added to PayeeName
// adds two to this part's size and one to PersonalizeOffer's. The part ends with "." and no line
// break.
inline constexpr auto OrderFormPayment = JoinText("\r\n"
                                                  "    ___________________________________________________________\r\n"
                                                  "\r\n"
                                                  "    City:_________________Country:____________Zip:_____________\r\n"
                                                  "\r\n"
                                                  "    Disk Size Preference: [ ] 3.5\"  [ ] 5.25\"\r\n"
                                                  "\r\n"
                                                  "Payment method: [ ]Check [ ]Money Order   Total Amount:________\r\n"
                                                  "\r\n"
                                                  "Make check payable to: ",
                                                  BuildSettings::PayeeName,
                                                  ". Mail order to:\r\n"
                                                  "\r\n",
                                                  BuildSettings::PayeeName, ",\r\n", BuildSettings::PayeeAddressLine1,
                                                  ",\r\n", BuildSettings::PayeeAddressLine2, ".");

// Each text is read into a 1024-character buffer; none may need cutting.
inline constexpr std::size_t LoadBufferSize = 1024;
// Strictly less than 1024 leaves room for the terminator: a text of 1023 characters fits, one of
// 1024 fails the build.
static_assert(GameDescription.size() < LoadBufferSize && GameDownloadPlaces.size() < LoadBufferSize
                  && PersonalizeOffer.size() < LoadBufferSize && PersonalizeGreeting.size() < LoadBufferSize,
              "A text of the information sheet passes 1023 characters; shorten PayeeName or "
              "PayeeAddress in cmake/BuildSettings.cmake");
// These four parts stay separate texts, so each one must fit the buffer on its own.
static_assert(OrderFormHeading.size() < LoadBufferSize && OrderFormNames.size() < LoadBufferSize
                  && OrderFormDelivery.size() < LoadBufferSize && OrderFormPayment.size() < LoadBufferSize,
              "A part of the order form passes 1023 characters; shorten PayeeName or PayeeAddress "
              "in cmake/BuildSettings.cmake");

} // namespace EyesStrings

} // namespace glowerbox
