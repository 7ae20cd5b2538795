// Engraves a MusicXML score into SVG pages with Verovio, for `zorve render`.
//
//   node engrave.js SCORE.musicxml OUT_FOLDER WIDTH_MM HEIGHT_MM
//
// Writes OUT_FOLDER/page-1.svg, page-2.svg, ... (each sized in millimetres, with a viewBox
// so that it scales) and prints the number of pages. A score Verovio refuses, or a page it
// cannot draw, ends the run with one line on standard error and exit status 1.
'use strict';

const fs = require('fs');
const path = require('path');

function fail(message) {
  process.stderr.write(message.replace(/\s+/g, ' ').trim() + '\n');
  process.exit(1);
}

const [scorePath, outFolder, widthArg, heightArg] = process.argv.slice(2);
const widthMm = Number(widthArg), heightMm = Number(heightArg);
if (!scorePath || !outFolder || !(widthMm > 0) || !(heightMm > 0))
  fail('usage: node engrave.js SCORE.musicxml OUT_FOLDER WIDTH_MM HEIGHT_MM');

// Verovio from this script's own folder, never from wherever Node would look.
const verovio = require(path.join(__dirname, 'node_modules', 'verovio'));

// Verovio's last message, as the reason it gives for a failure.
function reason(toolkit) {
  const lines = (toolkit.getLog() || '').split('\n').filter((line) => line.trim() !== '');
  return lines.length > 0 ? lines[lines.length - 1] : 'no reason given';
}

function engrave() {
  // Verovio's warnings on a score it can lay out go to its log, not to standard error.
  if (typeof verovio.enableLogToBuffer === 'function') verovio.enableLogToBuffer(true);
  const toolkit = new verovio.toolkit();
  // Verovio's page units are tenths of a millimetre at scale 100.
  toolkit.setOptions({
    pageWidth: Math.round(widthMm * 10),
    pageHeight: Math.round(heightMm * 10),
    pageMarginLeft: 100,
    pageMarginRight: 100,
    pageMarginTop: 100,
    pageMarginBottom: 100,
    footer: 'none',
    mmOutput: true,
    svgViewBox: true,
    xmlIdSeed: 1,  // the same score gives the same pages
  });
  if (!toolkit.loadData(fs.readFileSync(scorePath, 'utf8')))
    fail('Verovio cannot read the score: ' + reason(toolkit));
  const pages = toolkit.getPageCount();
  if (pages < 1) fail('Verovio laid out no page: ' + reason(toolkit));
  for (let page = 1; page <= pages; ++page) {
    const svg = toolkit.renderToSVG(page);
    if (!svg) fail('Verovio cannot draw page ' + page + ': ' + reason(toolkit));
    // The page's size on paper, beside the viewBox that makes it scale.
    const sized = svg.replace('<svg ', `<svg width="${widthMm}mm" height="${heightMm}mm" `);
    fs.writeFileSync(path.join(outFolder, `page-${page}.svg`), sized);
  }
  process.stdout.write(pages + '\n');
}

verovio.module.onRuntimeInitialized = () => {
  try {
    engrave();
  } catch (error) {
    fail('Verovio failed: ' + (error && error.message ? error.message : String(error)));
  }
};
