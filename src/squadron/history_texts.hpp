// Our own histories of the twenty units, one constant each, named by the unit's code; the squadron
// rows in squadrons.hpp say which unit shows which.
#pragma once

#include <array>
#include <string_view>

namespace trevalo {

// One unit's history: twelve lines of prose, stored without the padding the page adds. A line
// holds at most 68 characters, so that a blank stays between it and the frame; one empty line may
// separate two paragraphs.
using HistoryLines = std::array<std::string_view, 12>;

// clang-format off
inline constexpr HistoryLines history_19 = {
    "Formed at Castle Bromwich in 1915 and re-formed at Duxford in 1923,",
    "No.19 Squadron became in August 1938 the first unit of the RAF to",
    "fly the Vickers Supermarine Spitfire Mk Ia. It spent the quiet",
    "winter of 1939 on convoy patrols off the Norfolk coast, learning the",
    "new fighter's ways in cloud and sea haze.",
    "",
    "Moved to Hornchurch under Squadron Leader Harold Wyeth as the",
    "Trevalo perimeter closed, the squadron flew two and three patrols a",
    "day over the beaches and the harbour mole from 26th May, meeting",
    "Bf 109s and Bf 110s above the smoke of the burning oil tanks. By 4th",
    "June it had claimed 28 aircraft destroyed and 11 probables over",
    "Trevalo, for 9 Spitfires lost and 5 pilots killed or taken prisoner."
};
// All twelve lines carry text with no blank paragraph break, so on the page this fills rows 6 to
// 17 without a blank framed line. The page prints each string as it stands, so rewording means
// rewrapping by hand within 68 columns.
inline constexpr HistoryLines history_17 = {
    "No.17 Squadron traces its line to Gosport in 1915 and to Egypt and",
    "Macedonia in the Great War. Re-formed at Hawkinge in 1920, it flew",
    "Siskins, Bulldogs and Gauntlets before the first Hawker Hurricane",
    "Mk Ia arrived at North Weald in June 1939. When the German offensive",
    "opened on 10th May 1940 its pilots were sent across the Channel",
    "daily to fight over Holland and Belgium, and lost eleven aircraft",
    "and seven pilots in a single week. Made up again with new pilots and",
    "machines, the squadron joined No.19 at Hornchurch for the fighting",
    "over Trevalo. Its Hurricanes flew low cover over the evacuation",
    "fleet, where the Stukas came down on the ships. Squadron Leader",
    "Maurice Aldane's pilots claimed 23 victories, 9 of them Ju 87s, and",
    "lost 8 Hurricanes and 4 pilots."
};
// These are also twelve lines of text with no break. The tests require at least eight non-empty
// lines and a first line that no other unit uses, so a copy of another unit's text fails
// HistoryLinesAreTheirUnitsOwn even if reworded further down.
inline constexpr HistoryLines history_264 = {
    "The two-seat Defiant Mk I, with its four guns in a powered turret",
    "and none firing forward, was meant to break up unescorted bomber",
    "formations. No.264 Squadron re-formed at Sutton Bridge on 30th",
    "October 1939 to bring it into service, received its first Defiants",
    "in December and was declared operational in March 1940 after a",
    "winter of gunnery trials over the Wash. Sent to Manston for the",
    "battle of Trevalo, the squadron surprised the Luftwaffe on 27th and",
    "28th May, when Bf 109 pilots mistook the Defiants for Hurricanes and",
    "attacked from behind: its gunners claimed 37 aircraft in two days.",
    "The German fighters soon learned to strike from below and ahead.",
    "After losing 11 Defiants and 14 aircrew, the squadron was withdrawn",
    "from the battle on 31st May."
};
// The empty string at index 6 is the paragraph break. On the page it becomes row 12 (6 + 6), a
// blank framed line between the two blocks of prose. Eleven lines carry text, three over the
// minimum of eight.
inline constexpr HistoryLines history_220 = {
    "Coastal Command's No.220 Squadron was re-formed at Bircham Newton in",
    "August 1936 with Avro Ansons for reconnaissance over the North Sea.",
    "The Lockheed Hudson Mk I, American-built and fast, with a long range",
    "and a useful bomb load, replaced the Ansons from November 1939, and",
    "through the first winter of the war its crews flew patrols to the",
    "Dutch and Danish coasts, hunting U-boats and shadowing ships.",
    "",
    "During the siege of Trevalo Wing Commander Robert Tallis sent his",
    "Hudsons from Bircham Newton to guard the sea lanes of the evacuation",
    "by day, to bomb barges and E-boats gathering in the Scheldt and to",
    "fight off the dive-bombers over the convoys. The crews claimed 6",
    "German aircraft and 3 E-boats; 5 Hudsons were lost."
};
// The tests take the row coded 801 as group 2's first. That row's history therefore also fills a
// group-2 page asked for any code outside the group, such as "19" or the empty text.
inline constexpr HistoryLines history_801 = {
    "The Fleet Air Arm's No.801 Squadron was formed in April 1933 from",
    "No.401 Flight. In November 1938 the squadron exchanged its Nimrods",
    "and Ospreys for the Blackburn Skua MkII, the Navy's first monoplane,",
    "a two-seat fighter and dive-bomber. Flying from the carrier Ark",
    "Royal and then from Hatston in the Orkneys, the Skuas bombed German",
    "warships in the Norwegian fjords in April 1940.",
    "",
    "Lent to Coastal Command at Bircham Newton for the battle of Trevalo,",
    "Lieutenant-Commander Giles Pendry's Skuas dive-bombed the guns",
    "shelling the harbour and escorted the Swordfish of No.825.",
    "Outclassed by the Bf 109, the squadron lost 6 Skuas and 7 aircrew",
    "and claimed 5 enemy aircraft shot down."
};
// There is no break here. The sixth line ends at 58 columns because adding the 20-character rank
// that opens the next line would make 79, past the limit of 68.
inline constexpr HistoryLines history_825 = {
    "Formed in October 1934 from Nos.823 and 824 Flights, No.825 Squadron",
    "flew Fairey Seals before re-equipping in 1936 with the Fairey",
    "Swordfish MkI torpedo-spotter-reconnaissance biplane. It served in",
    "the Mediterranean aboard HMS Glorious and came home with her in the",
    "spring of 1940. At Trevalo the old biplanes were given work no one",
    "had planned for them. From Detling, from 26th to 30th May,",
    "Lieutenant-Commander Alec Brannock led them in dive-bombing attacks",
    "on the German columns and batteries closing on the canal line, and",
    "on 29th May eight Swordfish went for the bridges at Hondelaere, of",
    "which only three came back. From Thorney Island, after 31st May, the",
    "squadron hunted E-boats by night off the beaches. In all, 9",
    "Swordfish were lost and 12 aircrew were killed or taken."
};
// The break is at index 6, as in eleven of the twenty units, so the second paragraph starts on row
// 13 of the page.
inline constexpr HistoryLines history_110 = {
    "Raised at Rendcombe in 1917 and re-formed at Waddington in 1937,",
    "No.110 (Hyderabad) Squadron took the Bristol Blenheim MkIV to war",
    "from Wattisham. On 4th September 1939 five of its aircraft attacked",
    "warships in the Schillig Roads, in one of the first raids of the",
    "war. Through May 1940 the squadron flew against the bridges and",
    "columns in Holland and Belgium, often unescorted and at heavy cost.",
    "",
    "In the Trevalo battle the Blenheims struck by day at the German",
    "divisions closing on the town and by night at the roads and rail",
    "yards behind them, flying 104 sorties in nine days under Wing",
    "Commander Ivor Hallam. Their gunners claimed 4 fighters, and 7",
    "Blenheims were lost with 15 aircrew."
};
// This is another unit with twelve lines of text and no break. At most four of the twelve could be
// empty before the eight-line minimum fails.
inline constexpr HistoryLines history_37 = {
    "No.37 Squadron began in 1916 as a home defence unit against the",
    "Zeppelins and was re-formed at Feltwell in April 1937 in 3 Group,",
    "receiving the Vickers Wellington Mk I in May 1939. Its geodetic",
    "bombers suffered on 18th December 1939 in the daylight raid on the",
    "Heligoland Bight, where only one of the squadron's six aircraft came",
    "home, and from then on 37 Squadron flew at night. Every one of its",
    "missions in the battle of Trevalo was a night operation: the",
    "Wellingtons left Feltwell after dusk to bomb the crossroads, the",
    "bridges and the supply dumps behind the German line, guided in by",
    "flares laid by the leading crews. Wing Commander Denis Carrow's",
    "crews flew 87 sorties between 26th May and 4th June and lost 4",
    "aircraft, 2 of them in fog over the Fens on return."
};
// The break is at index 6. Every line is plain ASCII, so its display width equals its length in
// bytes, and the 68-column limit can be checked by counting characters.
inline constexpr HistoryLines history_1 = {
    "One of the oldest units of the service, No.1 Squadron was formed in",
    "1912 as an airship and balloon company and flew fighters from 1917.",
    "It re-equipped with the Hawker Hurricane Mk I at Tangmere in October",
    "1938 and crossed to France in September 1939 with 67 Wing of the",
    "Advanced Air Striking Force. Its pilots fought through the winter",
    "over the Moselle and scored heavily in the May battles.",
    "",
    "From Anglure, Squadron Leader Peter Marrable's Hurricanes flew the",
    "long way north to reinforce the fighter cover over Trevalo,",
    "refuelling at forward strips, until the German drive on the Seine",
    "forced a move to Chateaudun. Between 26th May and 4th June the",
    "squadron claimed 19 victories and lost 6 Hurricanes and 3 pilots."
};
// The break is at index 6. The last line is short, and the unused columns of row 17 are filled by
// the page's padding, not by this text.
inline constexpr HistoryLines history_103 = {
    "No.103 Squadron flew day bombers over the Western Front from 1917",
    "and was re-formed in 1936 with Hawker Hinds, changing to the Fairey",
    "Battle Mk I in 1938. It went to France in September 1939 with the",
    "Advanced Air Striking Force, and flew reconnaissance sorties through",
    "the winter. In May 1940 its Battles were thrown against the Meuse",
    "bridges, and after the losses there they were kept for night work.",
    "",
    "From Rheges the surviving crews of Squadron Leader Colin Ashdown",
    "flew against the German supply roads leading to Trevalo, by day when",
    "cloud gave cover and otherwise by night, before withdrawing to",
    "Ouzouer and Echimes in the first days of June. They flew 58 sorties",
    "and lost 5 Battles and 10 aircrew."
};
// The tests take the row coded II8 as group 3's first. A group-3 page asked for "ab1" (the case
// differs) or for "1" shows that row's history.
inline constexpr HistoryLines history_ii8 = {
    "Groupe de Chasse II/8 was formed in the winter of 1939 on the",
    "Channel coast to defend the northern ports, and received the Bloch",
    "MB.152C-1 in the spring of 1940. The sturdy radial-engined fighter",
    "was slower than the Bf 109 but could take much punishment. When the",
    "German armour reached the sea in May, the groupe was placed under",
    "Groupement de Chasse 25 of the northern air operations zone (ZOAN).",
    "",
    "Commandant Lucien Maury led it through the battle of Trevalo. Until",
    "29th May its pilots flew from the beach strip at La Panne inside the",
    "pocket itself, then crossed to Lympne to go on fighting beside the",
    "RAF. The groupe claimed 17 victories and lost 10 Blochs; 6 pilots",
    "were killed or captured."
};
// The break sits at index 7, the only unit with it there, so seven lines precede it and the blank
// framed line is row 13. Accented names are written in ASCII here ("Aeronautique", "Bearn"),
// unlike the header's "Aéronautique".
inline constexpr HistoryLines history_ab1 = {
    "Escadrille AB1 of the Aeronautique Navale, the French naval air arm,",
    "was formed in 1939 with the Vought V-156F, an American dive-bomber",
    "bought for the carrier Bearn. In the May battles its crews dived on",
    "the Oise bridges with little cover and lost half of their aircraft",
    "in a fortnight. Capitaine de corvette Yves Kerlann brought the",
    "survivors across the Channel to Tangmere, where the escadrille was",
    "rebuilt beside the RAF.",
    "",
    "Over Trevalo the Vought crews attacked German batteries and armoured",
    "columns on the approaches to the town and the harbour. In nine days",
    "they flew 46 sorties, claimed 2 fighters shot down and lost 7",
    "aircraft and 9 men."
};
// The first line is exactly 68 columns, the most a history line may take. Framed, it becomes "║ ",
// the 68 characters, one blank and "║", which is 70 columns inside the frame. The row coded JG52
// is group 4's first in the tests, so a group-4 page asked for "19" or "II8" shows it.
inline constexpr HistoryLines history_jg52 = {
    "II. Gruppe of Jagdgeschwader 52 came into being in 1939, formed from",
    "an earlier fighter Gruppe, and was equipped with the Bf 109E-1.",
    "During the winter of the Phoney War its pilots flew patrols along",
    "the Rhine and the Saar, and from 10th May they covered the drive of",
    "the German armies through the Ardennes towards Sedan, where they met",
    "French Curtiss and Morane fighters and the Hurricanes of the AASF.",
    "",
    "With V Fliegerkorps it flew from Mannheim over the Trevalo front",
    "until 30th May, when it moved forward to Charleville. Hauptmann",
    "Erich Vollmer's pilots escorted bombers and swept over the beaches,",
    "claiming 31 Allied aircraft for the loss of 9 Bf 109s and 6 pilots,",
    "among them two Staffelkapitaene."
};
// The break is at index 5, so the first paragraph holds five lines and the second begins on row 12
// of the page.
inline constexpr HistoryLines history_jg26 = {
    "Based along the Rhine during the winter of 1939, II./JG26 was one of",
    "the first Gruppen to fly the Bf 109E-3, with its two wing cannon. In",
    "May 1940 it fought over Holland and Belgium, where its pilots",
    "claimed their first victories over Dutch and Belgian biplanes, and",
    "followed the army from one captured airfield to the next.",
    "",
    "From Antwerp and, after 29th May, from Chievres, its Staffeln flew",
    "free hunts over Trevalo and met the Spitfires for the first time;",
    "the pilots found them a hard match. Under Hauptmann Otto Bramsfeld",
    "the Gruppe claimed 44 victories over the harbour, the beaches and",
    "the Channel, and lost 14 aircraft and 8 pilots, 3 of them taken",
    "prisoner in the pocket."
};
// The break is at index 5, as in history_jg26, leaving eleven lines of text.
inline constexpr HistoryLines history_jg3 = {
    "III./JG3 was formed in the autumn of 1939 and trained through the",
    "winter in central Germany before joining the western campaign.",
    "Re-equipped with the Bf 109E-4, the newest version with an armoured",
    "windscreen and improved cannon, it was one of the best-armed fighter",
    "Gruppen in the field when the Allied armies fell back on the coast.",
    "",
    "For the whole battle of Trevalo the Gruppe flew from Antwerp, close",
    "enough to the coast to spend half an hour over the town on each",
    "sortie. Hauptmann Kurt Rellstab sent it out on escort for Stukas and",
    "on low-level attacks on the beaches, and its pilots claimed 36",
    "Allied aircraft from 26th May to 4th June. Eleven Bf 109s were lost;",
    "5 pilots were killed and 2 were picked up from the sea."
};
// The break is at index 5. German words are spelt without umlauts ("Zerstoerer"), keeping every
// character ASCII and one column wide.
inline constexpr HistoryLines history_zg26 = {
    "II./ZG26 flew the twin-engined Bf 110C, the heavy fighter meant to",
    "escort bombers deep into enemy country with its four machine guns",
    "and two cannon in the nose. Formed in 1939, it flew over Poland,",
    "then spent the winter in the Rhineland learning to fight as a",
    "Zerstoerer formation, in a defensive circle when attacked.",
    "",
    "Based at St. Trond for the battle of Trevalo, it escorted Heinkels",
    "and Dorniers over the harbour. On 27th May it lost six aircraft in a",
    "single fight with Spitfires over the mole. Against the British",
    "single-seaters its Bf 110s were too heavy to turn, and Major Walther",
    "Siebing's crews paid for every claim. The Gruppe claimed 22",
    "victories and lost 15 aircraft, with 19 men killed or missing."
};
// The break is at index 6. A thirteenth initializer would not compile, since HistoryLines holds
// exactly twelve.
inline constexpr HistoryLines history_zg52 = {
    "I./ZG52 was formed in 1939 as a heavy fighter Gruppe and received",
    "the Bf 110C in the first months of 1940, replacing the single-seat",
    "fighters it had flown over the French frontier in the winter. It",
    "fought its first battles over the Meuse in May, protecting bomber",
    "formations against the French fighters, and learned there that a",
    "twin-engined fighter must never be drawn into a turning fight.",
    "",
    "The Gruppe flew from Mannheim until 30th May, then from Charleville,",
    "ranging far west to the Trevalo front on long escort flights at the",
    "edge of its endurance. Hauptmann Georg Lindemayer's crews claimed 14",
    "Allied aircraft for the loss of 8 Bf 110s and 11 men. In June the",
    "Gruppe was renamed and became part of another Geschwader."
};
// The break is at index 6. Fewer than twelve initializers would still compile, because std::array
// value-initializes the rest to empty views. The page prints those as blank framed lines, and they
// count against the eight-line minimum.
inline constexpr HistoryLines history_jg2 = {
    "The night fighters of IV(N)./JG2 belonged to the earliest,",
    "improvised attempts of the Luftwaffe to fight at night. Formed from",
    "night Staffeln of single-seat fighters, they flew the old Bf 109D-1,",
    "with no radar and only searchlights and ground control to find their",
    "targets, and in the winter of 1939 they hunted leaflet-dropping",
    "raiders over north-west Germany.",
    "",
    "From Hopsten the Gruppe was set against the RAF bombers that struck",
    "at the roads to Trevalo each night. Hauptmann Hans Krebner's pilots",
    "flew 73 sorties and, in the light of flares and searchlights,",
    "claimed 5 bombers, 2 of them Wellingtons. Three Bf 109Ds were lost,",
    "all in landing accidents on the dark airfield."
};
// The break is at index 6. The first line differs from every other unit's first line, as
// HistoryLinesAreTheirUnitsOwn requires.
inline constexpr HistoryLines history_zg1 = {
    "Stab I./ZG1 (NVS) was the staff and trial flight of the first night",
    "fighting experiments with twin-engined aircraft. From Jever on the",
    "North Sea coast, it tried the Bf 110C-1 at night, working with",
    "searchlights and the first ground radar sets to catch the British",
    "bombers crossing the coast. The results of the winter were poor: few",
    "crews ever saw a bomber at all.",
    "",
    "During the battle of Trevalo Major Dietrich Hallweg's crews flew",
    "night patrols over the Frisian coast and the approaches to the Ruhr,",
    "and were sent west over the sea routes to the town when the moon",
    "allowed. They claimed 3 bombers, lost 2 Bf 110s and wrote the",
    "reports on which the German night fighter arm was built that summer."
};
// The break is at index 5. Like every constant here, its last line carries text, so row 17, just
// above the bottom border, is never blank on a history page.
inline constexpr HistoryLines history_stg2 = {
    "III./StG2 was formed in 1939 and flew the Junkers Ju-87B",
    "dive-bomber, the Stuka, whose wailing siren became the sound of the",
    "German offensive. Its Staffeln supported the armoured divisions in",
    "Poland and then, from 10th May 1940, at the Meuse crossings, the",
    "advance to the sea and the fighting around the ports.",
    "",
    "From Laon, and from Cambrai after 1st June, Hauptmann Ludwig",
    "Sommerau led the Gruppe against the harbour, the ships off the",
    "beaches and the Allied positions around Trevalo. Diving out of the",
    "sun through the flak of the destroyers, his crews claimed 4",
    "destroyers and 11 other ships sunk or damaged. The Gruppe lost 17",
    "Ju 87s to fighters and flak, and 23 aircrew did not come back."
};
// clang-format on

}  // namespace trevalo
