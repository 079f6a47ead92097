// The set-up parameters of the squadrons the set-up's tests run, written out field by field so that
// a test never takes them from the menus' own tables.
#pragma once

#include "squadron/mission_setup.hpp"

namespace trevalo::testing {

// British, with the Allied copy form.
inline constexpr SetupParameters no19_setup{
    .code = "19",
    .marker_name = "19",
    .pause_seconds = 2,
    .base_set = BaseSet::British,
    .type_set = TypeSet::Fighter,
    .copy_form = CopyForm::Allied,
    .copy_name = "19",
    .slot_folder = "19Sqn",
};
// French, with the folder form and a marker named apart from its code.
inline constexpr SetupParameters gc8ii_setup{
    .code = "II8",
    .marker_name = "GC8ii",
    .pause_seconds = 2,
    .base_set = BaseSet::French,
    .type_set = TypeSet::Fighter,
    .copy_form = CopyForm::Folder,
    .copy_name = "gc8ii",
    .slot_folder = "gc8ii",
};
// Axis, with no type copy, three-second pauses and the dive-siren note.
inline constexpr SetupParameters stg2_setup{
    .code = "STG2",
    .marker_name = "STG2",
    .pause_seconds = 3,
    .base_set = BaseSet::Axis,
    .type_set = TypeSet::None,
    .copy_form = CopyForm::Axis,
    .copy_name = "STG2",
    .slot_folder = "stg2",
    .page_note = PageNote::DiveSiren,
};
// Axis without a page note.
inline constexpr SetupParameters jg52_setup{
    .code = "JG52",
    .marker_name = "JG52",
    .pause_seconds = 3,
    .base_set = BaseSet::Axis,
    .type_set = TypeSet::None,
    .copy_form = CopyForm::Axis,
    .copy_name = "JG52",
    .slot_folder = "jg52",
};

}  // namespace trevalo::testing
