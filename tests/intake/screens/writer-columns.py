#!/usr/bin/env python3
"""Prints a flat Writer document: a heading over a section of two balanced columns of running
text, each line ended by hand so that the text the window shows is known line by line.
The text comes from the file named: the heading on its first line, then paragraphs, each a run
of lines after an empty one.
  writer-columns.py TEXT > DOCUMENT.fodt"""
import sys
from xml.sax.saxutils import escape

with open(sys.argv[1], encoding="utf-8") as source:
    HEADING, *rest = source.read().strip("\n").split("\n\n")
PARAGRAPHS = [paragraph.split("\n") for paragraph in rest]
HEADING = HEADING.strip()


def paragraph(lines):
    body = "<text:line-break/>".join(escape(line) for line in lines)
    return f'<text:p text:style-name="Body">{body}</text:p>\n'


print(f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
</office:font-face-decls>
<office:styles>
 <style:style style:name="Body" style:family="paragraph">
  <style:paragraph-properties fo:margin-bottom="0.3cm" fo:text-align="start"/>
  <style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt"/>
 </style:style>
 <style:style style:name="Heading" style:family="paragraph">
  <style:paragraph-properties fo:margin-bottom="0.5cm"/>
  <style:text-properties style:font-name="Liberation Serif" fo:font-size="18pt" fo:font-weight="bold"/>
 </style:style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="Columns" style:family="section">
  <style:section-properties text:dont-balance-text-columns="false">
   <style:columns fo:column-count="2" fo:column-gap="1cm"/>
  </style:section-properties>
 </style:style>
 <style:page-layout style:name="Page">
  <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"
   fo:margin-top="1.5cm" fo:margin-bottom="2cm" fo:margin-left="2cm" fo:margin-right="2cm"/>
 </style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="Page"/>
</office:master-styles>
<office:body><office:text>
<text:p text:style-name="Heading">{escape(HEADING)}</text:p>
<text:section text:style-name="Columns" text:name="Columns">
{"".join(paragraph(lines) for lines in PARAGRAPHS)}</text:section>
</office:text></office:body>
</office:document>""")
