// The style sheet and the script of the results page.
#include "plot/html_page.h"

namespace corvane::plot {

// Keeps the page's style and behaviour as raw text; the ids and classes here must match those in
// the page and the script. The frame is positioned so that the info box can lie over the picture's
// corner, and pointer-events: none lets the mouse through the box to the members beneath. The
// script sets the classes up and down on the sorted column's head, selected on the picked row, and
// good or bad on a check's verdict. The !important keeps a selected row's colour while the pointer
// is over it.
const std::string_view kPageStyle = R"CSS(
body { font-family: sans-serif; font-size: 14px; color: #1a1a1a; margin: 0 1.5em 2em; }
h1 { font-size: 1.4em; margin: 0.6em 0 0.2em; }
h2 { font-size: 1.15em; margin: 1.2em 0 0.4em; }
#memo { background: #f4f4f4; padding: 0.5em 0.8em; margin: 0.4em 0; white-space: pre-wrap; }
.controls { display: flex; flex-wrap: wrap; gap: 0.4em 1.2em; align-items: center; margin: 0.4em 0; }
#frame { position: relative; border: 1px solid #bbb; max-width: 1100px; }
#picture { display: block; width: 100%; height: auto; max-height: 78vh; cursor: crosshair; touch-action: none; }
#info { position: absolute; top: 6px; right: 6px; background: rgba(255,255,255,0.94);
  border: 1px solid #999; padding: 0.4em 0.6em; font-size: 12.5px; pointer-events: none; }
#info table { border-collapse: collapse; margin-top: 0.2em; }
#info td { border: none; padding: 0 0.4em; text-align: right; white-space: nowrap; }
#legend { font-size: 12.5px; margin: 0.4em 0; padding-left: 1.2em; }
table { border-collapse: collapse; font-size: 12.5px; }
th, td { border: 1px solid #ccc; padding: 2px 6px; }
td { text-align: right; font-variant-numeric: tabular-nums; }
th { background: #eee; cursor: pointer; user-select: none; white-space: nowrap; }
th.up::after { content: " \25B2"; } th.down::after { content: " \25BC"; }
tbody tr { cursor: pointer; }
tbody tr:hover { background: #fdf2e0; }
tr.selected { background: #ead7f3 !important; }
.scroll { overflow-x: auto; max-width: 100%; }
.pager { margin: 0.3em 0; } .pager button { margin-right: 0.5em; }
.good { color: #1e7b3c; font-weight: bold; } .bad { color: #b00020; font-weight: bold; }
.note { font-size: 12.5px; color: #444; margin: 0.2em 0; }
)CSS";

// Reads the page's JSON once and works on flat arrays indexed by position, not number: member i
// has 6 end forces from 6i and 16 extremes from 16i, and its curve runs from S.o[i] to S.o[i + 1].
// X and Y must match the scaling of the drawn picture; Y flips the axis. Column getters read T
// when called, so the state selector replaces T and renders the tables again. Members spanning
// over 400 grid cells share the key -cols - 1, which nearest() always searches. The magnification
// control counts powers of ten: 1 means ten times the rule's factor.
const std::string_view kPageScript = R"JS(
(function () {
  'use strict';
  var D = JSON.parse(document.getElementById('corvane-data').textContent);
  var svg = document.getElementById('picture');
  var pg = D.page, N = D.nodes, E = D.elements, S = D.curve;
  var nn = N.n.length, ne = E.e.length;
  function X(mx) { return pg.left + (mx - pg.xmin) * pg.scale; }
  function Y(my) { return pg.top + (pg.ymax - my) * pg.scale; }

  // Numbers as the tables show them: six significant digits, round-off (a value of at most
  // a tiny fraction of its quantity's size in the structure) as 0; the title holds the number.
  var Z = D.sizes;
  function fmt(v, kind) {
    if (v === null || v === undefined) return '';
    if (kind && Math.abs(v) <= Z.round_off * Z[kind]) return '0';
    if (v === 0) return '0';
    var s = v.toPrecision(6);
    var e = s.indexOf('e');
    var m = e < 0 ? s : s.slice(0, e), x = e < 0 ? '' : s.slice(e);
    if (m.indexOf('.') >= 0) m = m.replace(/0+$/, '').replace(/\.$/, '');
    return m + x;
  }
  function esc(s) { return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;'); }

  var nodeAt = new Map();
  for (var i = 0; i < nn; i++) nodeAt.set(N.n[i], i);
  var ia = new Int32Array(ne), ib = new Int32Array(ne);
  for (var i = 0; i < ne; i++) {
    var a = nodeAt.get(E.a[i]), b = nodeAt.get(E.b[i]);
    ia[i] = a === undefined ? -1 : a;
    ib[i] = b === undefined ? -1 : b;
  }
  function ends(i) {
    return [X(N.x[ia[i]]), Y(N.y[ia[i]]), X(N.x[ib[i]]), Y(N.y[ib[i]])];
  }

  // Switches: each shows or hides one group of the picture.
  var switches = document.querySelectorAll('input.switch');
  for (var k = 0; k < switches.length; k++) {
    (function (box) {
      var g = document.getElementById(box.dataset.group);
      function apply() { if (g) g.setAttribute('display', box.checked ? 'inline' : 'none'); }
      box.addEventListener('change', apply);
      apply();
    })(switches[k]);
  }

  // The deformed shape: the chord between the displaced ends plus the deflection off it.
  var deformed = document.getElementById('deformed');
  var magnifier = document.getElementById('magnification');
  var magOut = document.getElementById('magnification-value');
  var showDeformed = document.getElementById('show-deformed');
  var magLegend = document.getElementById('magnification-legend');
  function magnification() { return pg.magnification * Math.pow(10, Number(magnifier.value)); }
  function drawDeformed() {
    var k = magnification(), shownK = Number(k.toPrecision(3));
    magOut.textContent = pg.magnification > 0 ? '\u00d7 ' + shownK : 'no displacements';
    if (magLegend) {
      magLegend.textContent = shownK + ' times their size' + (Number(magnifier.value) === 0 ? '' :
          ' (the magnification control: ' + Number(Math.pow(10, Number(magnifier.value)).toPrecision(3)) +
          ' \u00d7 the factor ' + pg.magnification + ' of the rule)');
    }
    while (deformed.firstChild) deformed.removeChild(deformed.firstChild);
    if (!showDeformed.checked || !(pg.magnification > 0)) return;
    var parts = [], d = '';
    for (var i = 0; i < ne; i++) {
      var A = ia[i], B = ib[i];
      if (A < 0 || B < 0) continue;
      var c = E.cos[i], s = E.sin[i], L = E.L[i];
      var xa = N.x[A], ya = N.y[A];
      var uax = N.ux[A] || 0, uay = N.uy[A] || 0, ubx = N.ux[B] || 0, uby = N.uy[B] || 0;
      var o0 = S.o[i], o1 = S.o[i + 1];
      var xs = o1 - o0 >= 2 ? null : [0, L];
      var cnt = xs ? 2 : o1 - o0;
      for (var j = 0; j < cnt; j++) {
        var x = xs ? xs[j] : S.x[o0 + j], w = xs ? 0 : S.d[o0 + j];
        var t = L > 0 ? x / L : 0;
        var px = xa + c * x + k * ((1 - t) * uax + t * ubx - s * w);
        var py = ya + s * x + k * ((1 - t) * uay + t * uby + c * w);
        d += (j ? 'L' : 'M') + X(px).toFixed(1) + ' ' + Y(py).toFixed(1);
      }
      if (d.length > 60000) { parts.push(d); d = ''; }
    }
    if (d) parts.push(d);
    for (var p = 0; p < parts.length; p++) {
      var path = document.createElementNS('http://www.w3.org/2000/svg', 'path');
      path.setAttribute('d', parts[p]);
      deformed.appendChild(path);
    }
  }
  var pending = false;
  function redraw() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(function () { pending = false; drawDeformed(); });
  }
  magnifier.addEventListener('input', redraw);
  showDeformed.addEventListener('change', redraw);
  drawDeformed();

  // Zoom with the wheel, pan by dragging; the view box is the only state.
  var base = svg.viewBox.baseVal, home = [base.x, base.y, base.width, base.height];
  var view = home.slice();
  function setView() { svg.setAttribute('viewBox', view.join(' ')); }
  function toSvg(ev) {
    var pt = svg.createSVGPoint();
    pt.x = ev.clientX; pt.y = ev.clientY;
    return pt.matrixTransform(svg.getScreenCTM().inverse());
  }
  svg.addEventListener('wheel', function (ev) {
    ev.preventDefault();
    var p = toSvg(ev), f = Math.exp(ev.deltaY * 0.0015);
    view = [p.x - (p.x - view[0]) * f, p.y - (p.y - view[1]) * f, view[2] * f, view[3] * f];
    setView();
  }, { passive: false });
  var drag = null;
  svg.addEventListener('mousedown', function (ev) { drag = { x: ev.clientX, y: ev.clientY, v: view.slice(), moved: false }; });
  window.addEventListener('mouseup', function () { drag = null; });
  document.getElementById('reset-view').addEventListener('click', function () { view = home.slice(); setView(); });

  // Finding the member under the pointer: a grid of cells over the page, each listing the
  // members that cross its box.
  var cell = 20, cols = Math.max(1, Math.ceil(pg.width / cell)), rows = Math.max(1, Math.ceil(pg.height / cell));
  if (cols * rows > 4e6) { cell = Math.sqrt(pg.width * pg.height / 4e6); cols = Math.ceil(pg.width / cell); rows = Math.ceil(pg.height / cell); }
  var grid = new Map();
  for (var i = 0; i < ne; i++) {
    if (ia[i] < 0 || ib[i] < 0) continue;
    var q = ends(i);
    var c0 = Math.floor(Math.min(q[0], q[2]) / cell), c1 = Math.floor(Math.max(q[0], q[2]) / cell);
    var r0 = Math.floor(Math.min(q[1], q[3]) / cell), r1 = Math.floor(Math.max(q[1], q[3]) / cell);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > 400) { c0 = c1 = r0 = r1 = -1; }
    for (var cc = c0; cc <= c1; cc++) for (var rr = r0; rr <= r1; rr++) {
      var key = rr * cols + cc, list = grid.get(key);
      if (!list) grid.set(key, list = []);
      list.push(i);
    }
  }
  var wide = grid.get(-cols - 1) || [];  // members too long for the cells: always looked at
  function nearest(p, tol) {
    var best = -1, bd = tol * tol, seen = new Set();
    var c0 = Math.floor((p.x - tol) / cell), c1 = Math.floor((p.x + tol) / cell);
    var r0 = Math.floor((p.y - tol) / cell), r1 = Math.floor((p.y + tol) / cell);
    function look(i) {
      if (seen.has(i)) return;
      seen.add(i);
      var q = ends(i), dx = q[2] - q[0], dy = q[3] - q[1], l2 = dx * dx + dy * dy;
      var t = l2 > 0 ? ((p.x - q[0]) * dx + (p.y - q[1]) * dy) / l2 : 0;
      t = Math.max(0, Math.min(1, t));
      var ex = q[0] + t * dx - p.x, ey = q[1] + t * dy - p.y, d2 = ex * ex + ey * ey;
      if (d2 < bd) { bd = d2; best = i; }
    }
    for (var cc = c0; cc <= c1; cc++) for (var rr = r0; rr <= r1; rr++) {
      var list = grid.get(rr * cols + cc);
      if (list) for (var k = 0; k < list.length; k++) look(list[k]);
    }
    for (var k = 0; k < wide.length; k++) look(wide[k]);
    return best;
  }

  var info = document.getElementById('info');
  function memberPath(i) { var q = ends(i); return 'M' + q[0] + ' ' + q[1] + 'L' + q[2] + ' ' + q[3]; }
  var beams = D.family === 'B2D_LIN';
  var extremeKinds = ['force', 'force', 'moment', 'displacement'];  // N, V, M, deflection
  function memberInfo(i) {
    var f = E.f.slice(6 * i, 6 * i + 6), x = E.ext.slice(16 * i, 16 * i + 16);
    var h = '<b>member ' + E.e[i] + '</b> (node ' + E.a[i] + ' \u2192 ' + E.b[i] + '), L = ' + fmt(E.L[i], 'length');
    h += '<table><tr><td></td><td>fx\'</td><td>fy\'</td>' + (beams ? '<td>mz\'</td>' : '') + '</tr>';
    h += '<tr><td>A</td><td>' + fmt(f[0], 'force') + '</td><td>' + fmt(f[1], 'force') + '</td>' + (beams ? '<td>' + fmt(f[2], 'moment') + '</td>' : '') + '</tr>';
    h += '<tr><td>B</td><td>' + fmt(f[3], 'force') + '</td><td>' + fmt(f[4], 'force') + '</td>' + (beams ? '<td>' + fmt(f[5], 'moment') + '</td>' : '') + '</tr></table>';
    if (x[0] !== null) {
      var names = beams ? ['N', 'V', 'M', 'deflection'] : ['N'];
      h += '<table>';
      for (var k = 0; k < names.length; k++) {
        var kind = extremeKinds[k];
        h += '<tr><td>' + names[k] + '</td><td>max ' + fmt(x[4 * k], kind) + '</td><td>at ' + fmt(x[4 * k + 1], 'length') +
             '</td><td>min ' + fmt(x[4 * k + 2], kind) + '</td><td>at ' + fmt(x[4 * k + 3], 'length') + '</td></tr>';
      }
      h += '</table>';
    }
    return h;
  }
  function nodeInfo(i) {
    var h = '<b>node ' + N.n[i] + '</b> (' + fmt(N.x[i], 'length') + ', ' + fmt(N.y[i], 'length') + ')<table>';
    h += '<tr><td>ux</td><td>' + fmt(N.ux[i], 'displacement') + '</td><td>uy</td><td>' + fmt(N.uy[i], 'displacement') + '</td>' + (beams ? '<td>rz</td><td>' + fmt(N.rz[i], 'rotation') + '</td>' : '') + '</tr>';
    if (N.fx[i] !== null || N.fy[i] !== null || N.mz[i] !== null) {
      h += '<tr><td>Rx</td><td>' + fmt(N.fx[i], 'force') + '</td><td>Ry</td><td>' + fmt(N.fy[i], 'force') + '</td>' + (beams ? '<td>Mz</td><td>' + fmt(N.mz[i], 'moment') + '</td>' : '') + '</tr>';
    }
    return h + '</table>';
  }
  var hover = document.getElementById('hover-member');
  var selected = -1, hovered = -1, selectedNode = -1;
  function showInfo() {
    var i = hovered >= 0 ? hovered : selected;
    if (i < 0 && selectedNode < 0) { info.hidden = true; return; }
    info.innerHTML = i >= 0 ? memberInfo(i) : nodeInfo(selectedNode);
    info.hidden = false;
  }
  var frameMove = null;
  svg.addEventListener('mousemove', function (ev) {
    if (drag) {
      var sc = view[2] / svg.clientWidth;
      view[0] = drag.v[0] - (ev.clientX - drag.x) * sc;
      view[1] = drag.v[1] - (ev.clientY - drag.y) * sc;
      drag.moved = true;
      setView();
      return;
    }
    frameMove = ev;
    requestAnimationFrame(function () {
      if (!frameMove) return;
      var p = toSvg(frameMove);
      frameMove = null;
      var tol = 8 * view[2] / Math.max(1, svg.clientWidth);
      hovered = nearest(p, tol);
      hover.setAttribute('d', hovered >= 0 ? memberPath(hovered) : '');
      svg.dataset.hovered = hovered >= 0 ? E.e[hovered] : '';
      showInfo();
    });
  });
  svg.addEventListener('mouseleave', function () {
    hovered = -1; hover.setAttribute('d', ''); svg.dataset.hovered = ''; showInfo();
  });

  // Tables: sorted by any column (a click on its head), shown a page at a time.
  var pageRows = 200;
  function Table(id, pagerId, cols, count, onPick) {
    var table = document.getElementById(id), pager = pagerId ? document.getElementById(pagerId) : null;
    var order = new Int32Array(count), sortCol = -1, dir = 1, page = 0, picked = -1;
    for (var i = 0; i < count; i++) order[i] = i;
    var head = '<thead><tr>';
    for (var c = 0; c < cols.length; c++) head += '<th data-c="' + c + '">' + cols[c].label + '</th>';
    table.innerHTML = head + '</tr></thead><tbody></tbody>';
    var body = table.tBodies[0];
    function render() {
      var pages = Math.max(1, Math.ceil(count / pageRows));
      page = Math.min(page, pages - 1);
      var h = '', from = page * pageRows, to = Math.min(count, from + pageRows);
      for (var r = from; r < to; r++) {
        var i = order[r];
        h += '<tr data-i="' + i + '"' + (i === picked ? ' class="selected"' : '') + '>';
        for (var c = 0; c < cols.length; c++) {
          var v = cols[c].get(i);
          if (typeof v === 'number' || v === null) {
            h += v === null ? '<td></td>' : '<td title="' + v + '">' + fmt(v, cols[c].kind) + '</td>';
          } else {
            h += '<td>' + v + '</td>';
          }
        }
        h += '</tr>';
      }
      body.innerHTML = h;
      if (pager) {
        pager.innerHTML = pages > 1 ? '<button type="button" data-p="-1">previous</button><button type="button" data-p="1">next</button>rows ' + (from + 1) + '\u2013' + to + ' of ' + count : '';
      }
      var ths = table.tHead.rows[0].cells;
      for (var c = 0; c < ths.length; c++) ths[c].className = c === sortCol ? (dir > 0 ? 'up' : 'down') : '';
    }
    table.tHead.addEventListener('click', function (ev) {
      var th = ev.target.closest('th');
      if (!th) return;
      var c = Number(th.dataset.c);
      dir = c === sortCol ? -dir : 1;
      sortCol = c;
      var key = new Float64Array(count), get = cols[c].get;
      for (var i = 0; i < count; i++) {
        var v = get(i);
        key[i] = typeof v === 'number' ? v : v === null ? -Infinity : parseFloat(String(v).replace(/<[^>]*>/g, '')) || 0;
      }
      var o = Array.from(order);
      o.sort(function (p, q) { return (key[p] - key[q]) * dir || p - q; });
      order = Int32Array.from(o);
      page = 0;
      render();
    });
    body.addEventListener('click', function (ev) {
      var tr = ev.target.closest('tr');
      if (!tr) return;
      picked = Number(tr.dataset.i);
      var rowsNow = body.rows;
      for (var r = 0; r < rowsNow.length; r++) rowsNow[r].classList.toggle('selected', rowsNow[r] === tr);
      onPick(picked);
    });
    if (pager) pager.addEventListener('click', function (ev) {
      var b = ev.target.closest('button');
      if (!b) return;
      page = Math.max(0, page + Number(b.dataset.p));
      render();
    });
    this.unpick = function () { picked = -1; render(); };
    this.render = render;
    render();
  }

  var selMember = document.getElementById('selected-member'), selNode = document.getElementById('selected-node');
  function pickMember(i) {
    selected = i; selectedNode = -1;
    selMember.setAttribute('d', memberPath(i));
    selNode.setAttribute('r', '0');
    svg.dataset.selectedMember = E.e[i];
    svg.dataset.selectedNode = '';
    showInfo();
  }
  function pickNode(i) {
    selectedNode = i; selected = -1;
    selMember.setAttribute('d', '');
    selNode.setAttribute('cx', X(N.x[i]));
    selNode.setAttribute('cy', Y(N.y[i]));
    selNode.setAttribute('r', '9');
    svg.dataset.selectedNode = N.n[i];
    svg.dataset.selectedMember = '';
    showInfo();
  }

  // A column: its head, its values and the quantity they are of (round-off is told against it).
  function col(label, get, kind) { return { label: label, get: get, kind: kind }; }
  // The tables show the values of T: case 1's, or those of the state the selector names.
  var T = { ux: N.ux, uy: N.uy, rz: N.rz, fx: N.fx, fy: N.fy, mz: N.mz, f: E.f, ext: E.ext, by: null };
  var nodeCols = [col('node', function (i) { return N.n[i]; }), col('x', function (i) { return N.x[i]; }, 'length'),
    col('y', function (i) { return N.y[i]; }, 'length'), col('ux', function (i) { return T.ux[i]; }, 'displacement'),
    col('uy', function (i) { return T.uy[i]; }, 'displacement')];
  if (beams) nodeCols.push(col('rz', function (i) { return T.rz[i]; }, 'rotation'));
  nodeCols.push(col('Rx', function (i) { return T.fx[i]; }, 'force'), col('Ry', function (i) { return T.fy[i]; }, 'force'));
  if (beams) nodeCols.push(col('Mz', function (i) { return T.mz[i]; }, 'moment'));
  var tables = [];
  tables.push(new Table('nodes-table', 'nodes-pager', nodeCols, nn, pickNode));

  var held = [];
  for (var i = 0; i < nn; i++) if (N.fx[i] !== null || N.fy[i] !== null || N.mz[i] !== null) held.push(i);
  var reactCols = [col('node', function (r) { return N.n[held[r]]; }), col('Rx', function (r) { return T.fx[held[r]]; }, 'force'),
    col('Ry', function (r) { return T.fy[held[r]]; }, 'force')];
  if (beams) reactCols.push(col('Mz', function (r) { return T.mz[held[r]]; }, 'moment'));
  tables.push(new Table('reactions-table', null, reactCols, held.length, function (r) { pickNode(held[r]); }));

  var memberCols = [col('member', function (i) { return E.e[i]; }), col('A', function (i) { return E.a[i]; }),
    col('B', function (i) { return E.b[i]; }), col('L', function (i) { return E.L[i]; }, 'length')];
  var fnames = beams ? ['fx\' A', 'fy\' A', 'mz\' A', 'fx\' B', 'fy\' B', 'mz\' B'] : ['fx\' A', 'fy\' A', null, 'fx\' B', 'fy\' B', null];
  for (var k = 0; k < 6; k++) if (fnames[k]) (function (k) {
    memberCols.push(col(fnames[k], function (i) { return T.f ? T.f[6 * i + k] : null; }, k % 3 === 2 ? 'moment' : 'force'));
  })(k);
  var xnames = beams ? ['N', 'V', 'M', 'deflection'] : ['N'];
  for (var q = 0; q < xnames.length; q++) (function (q) {
    var nm = xnames[q], kind = extremeKinds[q];
    // An envelope's bound is written with its governing combination: "154.7 (2)".
    function bound(i, o, b) {
      var v = T.ext[16 * i + 4 * q + o];
      return T.by && v !== null ? fmt(v, kind) + ' (' + T.by[8 * i + 2 * q + b] + ')' : v;
    }
    memberCols.push(col(nm + ' max', function (i) { return bound(i, 0, 0); }, kind), col('at', function (i) { return T.ext[16 * i + 4 * q + 1]; }, 'length'),
      col(nm + ' min', function (i) { return bound(i, 2, 1); }, kind), col('at', function (i) { return T.ext[16 * i + 4 * q + 3]; }, 'length'));
  })(q);
  tables.push(new Table('members-table', 'members-pager', memberCols, ne, pickMember));

  // The selector of the load state the tables show: case 1 (the picture's), a further case, a
  // combination or an envelope (its bounds, each with its combination; no end forces).
  var states = D.states || [];
  if (states.length > 0) {
    var choice = document.getElementById('state');
    for (var s = 0; s < states.length; s++) {
      var o = document.createElement('option');
      o.value = String(s);
      o.textContent = states[s].name;
      choice.appendChild(o);
    }
    document.getElementById('state-choice').hidden = false;
    choice.addEventListener('change', function () {
      var s = Number(choice.value), st = s >= 0 ? states[s] : null;
      var none = new Array(nn).fill(null);
      T = st === null ? { ux: N.ux, uy: N.uy, rz: N.rz, fx: N.fx, fy: N.fy, mz: N.mz, f: E.f, ext: E.ext, by: null }
        : st.envelope ? { ux: none, uy: none, rz: none, fx: none, fy: none, mz: none, f: null, ext: st.ext, by: st.by }
        : { ux: st.ux, uy: st.uy, rz: st.rz, fx: st.fx, fy: st.fy, mz: st.mz, f: st.f, ext: st.ext, by: null };
      for (var k = 0; k < tables.length; k++) tables[k].render();
      document.body.dataset.state = st === null ? 'case 1' : st.name;
    });
  }

  var C = D.checks, checks = [];
  var tol = 1e-6;
  function verdict(v) { return v === null || v === undefined ? '' : v <= tol ? '<span class="good">good</span>' : '<span class="bad">bad</span>'; }
  if (C) {
    checks = [['equilibrium of the whole structure', C.equilibrium], ['closure of every member', C.closure],
      ['residual of the solved equations', C.residual]];
  }
  new Table('checks-table', null, [col('check', function (r) { return checks[r][0]; }),
    col('relative', function (r) { return checks[r][1]; }), col('tolerance', function () { return tol; }),
    col('verdict', function (r) { return verdict(checks[r][1]); })], checks.length, function () {});

  document.body.dataset.ready = 'yes';
  window.corvaneReadyAt = performance.now();
})();
)JS";

}  // namespace corvane::plot
