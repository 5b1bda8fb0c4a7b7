#!/usr/bin/env bash
# Writes the spreadsheets of the import tests from entries-source.csv with LibreOffice Calc
# (Debian's libreoffice-calc): XLSX and ODS with the birthdays as dates, CSV in UTF-8 and in
# Windows-1251. The files made are kept in the repository; run this only to make them anew.
set -euo pipefail
cd "$(dirname "$0")"
# Calc in Russian: its dates are written as a Russian secretary's Calc writes them (dd.mm.yy).
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 59 ";" separator, 34 '"' quotes, 76 UTF-8, from line 1; column 4 (the birthday) read as a
# day-month-year date, every other column as text; the language Russian (1049), so that
# the dates show as Russian dates.
in='CSV:59,34,76,1,1/2/2/2/3/2/4/4/5/2/6/2/7/2/8/2/9/1/10/2,1049'
cp entries-source.csv "$work/entries-calc.csv"
soffice --headless --infilter="$in" --convert-to xlsx --outdir "$work" "$work/entries-calc.csv"
soffice --headless --infilter="$in" --convert-to ods --outdir "$work" "$work/entries-calc.csv"
cp "$work/entries-calc.xlsx" "$work/entries-calc.ods" .
# Back to text from the book, as Calc writes it: UTF-8 (76) and Windows-1251 (34).
cp entries-calc.ods "$work/entries-calc-utf8.ods"
cp entries-calc.ods "$work/entries-calc-1251.ods"
soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' --outdir "$work" \
    "$work/entries-calc-utf8.ods"
soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,34,1' --outdir "$work" \
    "$work/entries-calc-1251.ods"
cp "$work/entries-calc-utf8.csv" "$work/entries-calc-1251.csv" .
