#!/usr/bin/env python3
"""Writes the benchmark's realistic quiz into a folder: 1000 questions of a
question and ten choices, each text 20 to 60 characters of ordinary Japanese
(kanji of the first JIS level, hiragana, katakana, punctuation, now and then
a digit or a Latin word), the same for every run of a seed.

  q-utf8.csv     the table in UTF-8, as a spreadsheet saves it
  q-cp932.csv    the same table in code page 932
  q.gift         the questions as a GIFT bank
  q-openpyxl.xlsx  the table as a workbook written by openpyxl (when the
                 Python that runs this has it)

usage: realistic_quiz.py FOLDER [--questions N] [--seed S]"""
import argparse
import csv
import io
import pathlib
import random


def kanji_pool():
    """The first JIS level's kanji, taken from code page 932 itself."""
    pool = []
    for lead in range(0x88, 0x99):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            try:
                pool.append(bytes([lead, trail]).decode('cp932'))
            except UnicodeDecodeError:
                pass
    return [c for c in pool if '\u4e00' <= c <= '\u9fff']


HIRAGANA = [chr(c) for c in range(0x3041, 0x3094)]
KATAKANA = [chr(c) for c in range(0x30A1, 0x30F5)]
PUNCTUATION = ['、', '。', '「', '」', '（', '）', '・', '？']
LATIN = ['Excel', 'DNA', 'CO2', 'A4', 'JR', 'PC']


def text(rng, kanji, length):
    out = []
    while len(''.join(out)) < length:
        roll = rng.random()
        if roll < 0.40:
            out.append(''.join(rng.choice(kanji) for _ in range(rng.randint(1, 3))))
        elif roll < 0.80:
            out.append(''.join(rng.choice(HIRAGANA) for _ in range(rng.randint(1, 4))))
        elif roll < 0.90:
            out.append(''.join(rng.choice(KATAKANA) for _ in range(rng.randint(2, 5))))
        elif roll < 0.97:
            out.append(rng.choice(PUNCTUATION))
        elif roll < 0.985:
            out.append(str(rng.randint(1, 2026)))
        else:
            out.append(rng.choice(LATIN))
    return ''.join(out)[:length]


def questions(count, seed):
    rng = random.Random(seed)
    kanji = kanji_pool()
    return [[text(rng, kanji, rng.randint(20, 60)) for _ in range(11)] for _ in range(count)]


def header():
    return ['問題', '選択肢1(正解)'] + [f'選択肢{c}' for c in range(2, 11)]


def table_text(rows):
    buffer = io.StringIO()
    writer = csv.writer(buffer, lineterminator='\r\n')
    writer.writerow(header())
    writer.writerows(rows)
    return buffer.getvalue()


def gift_escape(value):
    for c in '\\~=#{}:':
        value = value.replace(c, '\\' + c)
    return value


def gift_text(rows):
    out = []
    for number, row in enumerate(rows, 1):
        out.append(f'::問{number}::{gift_escape(row[0])} {{')
        out.append(f'\t={gift_escape(row[1])}')
        out.extend(f'\t~{gift_escape(choice)}' for choice in row[2:])
        out.append('}')
        out.append('')
    return '\n'.join(out)


def workbook(path, rows):
    try:
        import openpyxl
    except ImportError:
        return False
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.append(header())
    for row in rows:
        sheet.append(row)
    book.save(path)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('folder')
    parser.add_argument('--questions', type=int, default=1000)
    parser.add_argument('--seed', type=int, default=20261220)
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)
    rows = questions(args.questions, args.seed)
    table = table_text(rows)
    (folder / 'q-utf8.csv').write_bytes(table.encode('utf-8'))
    (folder / 'q-cp932.csv').write_bytes(table.encode('cp932'))
    (folder / 'q.gift').write_bytes(gift_text(rows).encode('utf-8'))
    workbook(folder / 'q-openpyxl.xlsx', rows)


if __name__ == '__main__':
    main()
