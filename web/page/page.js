// Polls the figures and refreshes the picture; sends nothing but GET
// requests for what it shows.
"use strict";

const statePoll = 500;
const picturePause = 300;
const svg = "http://www.w3.org/2000/svg";
const zoneCount = 25;

const $ = (id) => document.getElementById(id);

let pictureNumber = 0;
let drawnBand = "";
let listedSnapshots = "";
// Counts the tokens given, so that an answer to a request sent before the
// last one does not ask again.
let tokensGiven = 0;

function line(x1, y1, x2, y2) {
  const element = document.createElementNS(svg, "line");
  element.setAttribute("x1", x1);
  element.setAttribute("y1", y1);
  element.setAttribute("x2", x2);
  element.setAttribute("y2", y2);
  return element;
}

// The band's two lines and its zones' boundaries, over the pixels the
// analysis paints them into.
function drawBand(band) {
  const key = JSON.stringify(band);
  if (key === drawnBand) return;
  drawnBand = key;
  const lines = $("band");
  lines.replaceChildren();
  lines.append(line(1, band.top + 0.5, band.width, band.top + 0.5));
  lines.append(line(1, band.bottom + 0.5, band.width, band.bottom + 0.5));
  for (let x = band.zoneWidth; x < band.width; x += band.zoneWidth) {
    lines.append(line(x + 0.5, band.top + 1, x + 0.5, band.bottom));
  }
}

function showZones(zones) {
  const list = $("zones");
  if (list.children.length !== zoneCount) {
    list.replaceChildren();
    for (let k = 0; k < zoneCount; k++) {
      const item = document.createElement("li");
      const number = document.createElement("span");
      number.textContent = k;
      item.append(number, document.createTextNode(""));
      list.append(item);
    }
  }
  zones.forEach((value, k) => { list.children[k].lastChild.textContent = value; });
}

function localTime(iso) {
  return new Date(iso).toLocaleString();
}

function showSource(source) {
  $("source-name").textContent = source.name;
  const state = $("source-state");
  const since = " since " + localTime(source.since);
  state.className = "state " + source.state;
  state.textContent = {
    starting: "starting",
    watching: "watching",
    gone: "gone" + since,
    back: "back" + since,
  }[source.state];
  $("source-reason").textContent =
    source.state === "gone" ? source.reason : source.state === "back" ? "Was gone: " + source.reason : "";
}

function showSnapshots(snapshots) {
  const key = snapshots.map((s) => s.number).join(",");
  if (key === listedSnapshots) return;
  listedSnapshots = key;
  $("no-snapshots").hidden = snapshots.length > 0;
  $("snapshot-list").replaceChildren(...snapshots.map((snapshot) => {
    const item = document.createElement("li");
    const link = document.createElement("a");
    // The time tells a number used again in another run from the one kept.
    link.href = "snapshots/" + snapshot.number + "?" + encodeURIComponent(snapshot.time);
    link.target = "_blank";
    const thumbnail = document.createElement("img");
    thumbnail.src = link.href;
    thumbnail.alt = snapshot.name;
    thumbnail.loading = "lazy";
    // A snapshot the folder no longer keeps.
    thumbnail.onerror = () => item.remove();
    const caption = document.createElement("span");
    caption.textContent = snapshot.name + ", " + localTime(snapshot.time);
    link.append(thumbnail, caption);
    item.append(link);
    return item;
  }));
}

function show(state) {
  showSource(state.source);
  const total = $("total");
  total.textContent = state.total;
  total.classList.toggle("above", state.total > state.threshold);
  $("threshold").textContent = state.threshold;
  $("next").textContent = state.next;
  $("analysis").textContent = state.analysis;
  showZones(state.zones);
  drawBand(state.band);
  showSnapshots(state.snapshots);
}

function askForToken() {
  const form = $("token-form");
  if (!form.hidden) return;
  form.hidden = false;
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    document.cookie = "brelk-token=" + $("token").value.trim() +
      "; path=/; max-age=31536000; SameSite=Strict";
    tokensGiven++;
    form.hidden = true;
  }, { once: true });
}

async function pollState() {
  const sentWith = tokensGiven;
  try {
    const answer = await fetch("state", { cache: "no-store" });
    if (answer.status === 401 && sentWith === tokensGiven) {
      askForToken();
    } else if (answer.ok) {
      show(await answer.json());
    }
  } catch (error) {
    $("source-state").className = "state gone";
    $("source-state").textContent = "brelk-watch does not answer";
  }
  setTimeout(pollState, statePoll);
}

// The next picture is asked for once the last one is shown, so that a slow
// network never piles up requests.
function refreshPicture() {
  const next = new Image();
  const again = () => setTimeout(refreshPicture, picturePause);
  next.onload = () => {
    next.id = "picture";
    next.alt = $("picture").alt;
    next.dataset.number = ++pictureNumber;
    $("picture").replaceWith(next);
    $("no-picture").hidden = true;
    again();
  };
  next.onerror = again;
  next.src = "picture.jpg?" + Date.now();
}

pollState();
refreshPicture();
