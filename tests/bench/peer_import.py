#!/usr/bin/env python3
"""The benchmark's peer: a question table to data.js in a dozen lines of
CPython, the same job `mondora-cli import` does on the realistic quiz. The
settings are taken from a data.js given beside the table, so the peer
writes the same bytes.

usage: peer_import.py QUESTIONS.csv SETTINGS.js OUT.js"""
import csv
import sys


def escaped(text):
    return text.replace('\\', '\\\\').replace('"', '\\"').replace("'", "\\'")


def main(table, settings, out):
    with open(table, encoding='utf-8-sig', newline='') as f:
        rows = list(csv.reader(f))[1:]
    lines = open(settings, 'rb').read().decode('cp932').split('\r\n')
    start = lines.index('//++++問題データ(始)++++')
    end = lines.index('//++++問題データ(終)++++')
    body = ['', 'var Qz=new Array("' + '","'.join(escaped(r[0]) for r in rows) + '");//----問題データ', '',
            'var Ans=new Array();//----解答群データ']
    for k, r in enumerate(rows):
        body.append(f'Ans[{k}]=new Array(' + ','.join(f'"{escaped(c)}"' for c in r[1:] if c) + ');')
    body.append('')
    text = '\r\n'.join(lines[:start + 1] + body + lines[end:])
    with open(out, 'wb') as f:
        f.write(text.encode('cp932', errors='backslashreplace'))


if __name__ == '__main__':
    main(*sys.argv[1:4])
