# SPDX-License-Identifier: GPL-3.0-or-later
# What the plug-in factory tells hosts about this module and its one class. The factory's code
# (ProductInfo.h) and the bundle's Contents/Resources/moduleinfo.json, which hosts read to list
# the bundle without loading it, are both generated from these values.
#
# Hosts store the class id in their projects and find the effect by it when a project is
# reopened: it must never change.
set(MURMEX_CLASS_ID_WORDS 6A3F19C2 84D54B7E A1E0C3B9 5F2D7086)
set(MURMEX_VENDOR "ZarnikDale")
set(MURMEX_VENDOR_URL "")
set(MURMEX_VENDOR_EMAIL "")
set(MURMEX_FACTORY_FLAGS 16) # PFactoryInfo::kUnicode
set(MURMEX_CLASS_NAME "MurmexDelay")
set(MURMEX_CLASS_CATEGORY "Audio Module Class")
set(MURMEX_CLASS_SUBCATEGORIES "Fx|Delay")
set(MURMEX_CLASS_VENDOR "") # empty: hosts show the factory's vendor
set(MURMEX_CLASS_VERSION "${PROJECT_VERSION}.0") # the project's version, plus a build field
set(MURMEX_CLASS_SDK_VERSION "VST 3.6.6")
set(MURMEX_CLASS_FLAGS 0)
set(MURMEX_CLASS_CARDINALITY 2147483647) # PClassInfo::kManyInstances

# Writes ProductInfo.h into `header_dir`/host/module and moduleinfo.json into `bundle_dir`.
function(murmex_write_product_info header_dir bundle_dir)
  list(GET MURMEX_CLASS_ID_WORDS 0 MURMEX_CLASS_ID_0)
  list(GET MURMEX_CLASS_ID_WORDS 1 MURMEX_CLASS_ID_1)
  list(GET MURMEX_CLASS_ID_WORDS 2 MURMEX_CLASS_ID_2)
  list(GET MURMEX_CLASS_ID_WORDS 3 MURMEX_CLASS_ID_3)
  string(JOIN "" MURMEX_CLASS_ID_TEXT ${MURMEX_CLASS_ID_WORDS})
  string(REPLACE "|" "\", \"" MURMEX_CLASS_SUBCATEGORY_ITEMS "${MURMEX_CLASS_SUBCATEGORIES}")
  set(flag_names UNICODE CLASSES_DISCARDABLE COMPONENT_NON_DISCARDABLE)
  set(flag_bits 16 1 8) # PFactoryInfo::kUnicode, kClassesDiscardable, kComponentNonDiscardable
  foreach(name bit IN ZIP_LISTS flag_names flag_bits)
    math(EXPR set_bit "${MURMEX_FACTORY_FLAGS} & ${bit}")
    if(set_bit)
      set(MURMEX_FACTORY_${name} true)
    else()
      set(MURMEX_FACTORY_${name} false)
    endif()
  endforeach()
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ProductInfo.h.in"
                 "${header_dir}/host/vst3/module/ProductInfo.h" @ONLY)
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/moduleinfo.json.in"
                 "${bundle_dir}/Contents/Resources/moduleinfo.json" @ONLY)
endfunction()
