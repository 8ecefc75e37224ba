# rfc5322_date(<out> <YYYY-MM-DD>): the day's midnight in UTC in the form of
# RFC 5322, as the Debian changelog dates its entries:
# "Wed, 16 Dec 2026 00:00:00 +0000". The weekday by Sakamoto's method.
function(rfc5322_date out iso_date)
  if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "A date must be YYYY-MM-DD, not '${iso_date}'")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(day_digits ${CMAKE_MATCH_3})  # two digits, as date -R writes them
  math(EXPR month "${CMAKE_MATCH_2}")  # read as decimal: no leading zero
  math(EXPR day "${CMAKE_MATCH_3}")
  if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
    message(FATAL_ERROR "No such date: '${iso_date}'")
  endif()
  math(EXPR month_index "${month} - 1")
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
  list(GET month_offsets ${month_index} month_offset)
  list(GET month_names ${month_index} month_name)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")  # January and February count with the year before
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${month_offset} + ${day}) % 7")
  list(GET weekday_names ${weekday} weekday_name)
  set(${out} "${weekday_name}, ${day_digits} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
